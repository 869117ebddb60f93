#pragma once
// Receiver of the host backend: sends command texts to the host class and takes its replies
// ("hostToGame" on the persistent object "KVAndroidBridge").
#include <functional>
#include <string>

class KVAndroidBridge {
  public:
    using TextCallback = std::function<void(const std::string&)>;

    static bool bInited;
    static KVAndroidBridge* Inst;
    static TextCallback responeCallback;

    static void Init(TextCallback replyCallback);
    static void sendToSdk(const std::string& text);
    // Called by the host with one reply JSON text.
    void hostToGame(const std::string& text);

    static void reset();

  private:
    void create();
};
