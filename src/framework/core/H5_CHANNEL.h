/*
 * Holds compile-time C strings, to be compared by content and not by pointer; a name can differ
 * from its text, as VIRO does.
 */
#pragma once
// Channel names of the web builds.
struct H5_CHANNEL {
    static constexpr const char* WEIXIN = "weixin";
    static constexpr const char* TOUTIAO = "toutiao";
    static constexpr const char* DOUYIN = "douyin";
    static constexpr const char* BAIDU = "baidu";
    static constexpr const char* C_4399 = "4399minigame";
    static constexpr const char* VIVO = "vivo";
    static constexpr const char* VIRO = "oppoqg";
    static constexpr const char* DEMO = "kvsdkdemo";
};
