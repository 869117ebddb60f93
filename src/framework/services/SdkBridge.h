#pragma once
// The game's only entry into the SDK: sends commands as {"cmd","data"} JSON texts and routes every
// reply, by its name, to the one handler registered for it.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"

class SdkBridge {
  public:
    using Json = nlohmann::ordered_json;

    class ParserBase {
      public:
        virtual ~ParserBase() = default;
        virtual void parse(const std::string& text) = 0;
    };

    template <typename T>
    class CallbackParser : public ParserBase {
      public:
        explicit CallbackParser(std::function<void(const T&)> cb) : _callback(std::move(cb)) {}
        void parse(const std::string& text) override {
            T record{};
            try {
                record = Json::parse(text).get<T>();
            } catch (const std::exception& e) {
                engine::Log::error("解析[" + text + "]失败");
                engine::Log::error(e.what());
                throw;
            }
            if (_callback) _callback(record);
        }
        std::function<void(const T&)> _callback;
    };

    static SdkBridge* Inst;

    static void init();
    static bool isAllowStartGame();

    static void sendToSdk(const std::string& cmd, const Json& data = nullptr);
    template <typename T>
    static void sendToSdk(const std::string& cmd, const T& record) {
        sendToSdk(cmd, Json(record));
    }

    template <typename T>
    static void registerCmd(const std::string& cmd, std::function<void(const T&)> handler) {
        if (callbacks().count(cmd)) {
            engine::Log::warn("the cmd has registed:" + cmd);
            return;
        }
        callbacks()[cmd] = std::make_unique<CallbackParser<T>>(std::move(handler));
    }
    static bool hasCmd(const std::string& cmd) { return callbacks().count(cmd) > 0; }

    static void recieveFromSdk(const std::string& text);
    // A reply text cut to at most limit bytes (on a character boundary) for the log.
    static std::string shortened(const std::string& text, size_t limit = 200);

    // Reply entries a host may address by name; all go to recieveFromSdk.
    static void fromScriptHost(const std::string& text) { recieveFromSdk(text); }
    static void fromAndroidHost(const std::string& text) { recieveFromSdk(text); }
    static void fromIosHost(const std::string& text) { recieveFromSdk(text); }
    static void fromInProcess(const std::string& text) { recieveFromSdk(text); }

    // Forgets every handler and the instance (tests).
    static void reset();

  private:
    static std::map<std::string, std::unique_ptr<ParserBase>>& callbacks();
};
