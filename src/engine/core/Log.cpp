/*
 * Filters lines by level and hands them to the sink, or to stderr when none is set, with one mutex
 * guarding level, sink and output.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Function-local statics are built on first use, so logging also works from the initialisers of
// other globals.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogLevel& currentLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warn:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}
}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (level < currentLevel()) return;
    std::string text(message);
    if (currentSink()) {
        // The sink runs with the mutex held, so its calls never overlap and it must not call Log
        // itself.
        currentSink()(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
}

void Log::setLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(logMutex());
    currentLevel() = level;
}

LogLevel Log::level() {
    std::lock_guard<std::mutex> lock(logMutex());
    return currentLevel();
}

void Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    currentSink() = std::move(sink);
}

}  // namespace engine
