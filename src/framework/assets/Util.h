#pragma once
// MD5 helpers as lower-case hexadecimal text.
#include <string>

class Util {
  public:
    // MD5 of the text's UTF-8 bytes.
    static std::string md5(const std::string& text);
    static std::string md5Byte(const std::string& bytes);
    // MD5 of a file's contents; throws std::runtime_error "md5file() fail, error:" + cause.
    static std::string md5file(const std::string& path);
};
