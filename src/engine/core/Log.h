#pragma once
// Plain line logging with a replaceable sink (tests capture lines through it).
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void write(LogLevel level, std::string_view message);
    static void debug(std::string_view m) { write(LogLevel::Debug, m); }
    static void info(std::string_view m) { write(LogLevel::Info, m); }
    static void warn(std::string_view m) { write(LogLevel::Warn, m); }
    static void error(std::string_view m) { write(LogLevel::Error, m); }

    // Lines below this level are dropped. Default Info.
    static void setLevel(LogLevel level);
    static LogLevel level();
    // Replaces the sink (stderr by default); an empty function restores it.
    static void setSink(Sink sink);
};

// Builds a message from streamable parts: engine::Log::warn(engine::str("bad row ", id)).
template <typename... Args>
std::string str(Args&&... args) {
    std::ostringstream os;
    (os << ... << std::forward<Args>(args));
    return os.str();
}

}  // namespace engine
