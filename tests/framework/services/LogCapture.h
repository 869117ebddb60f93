#pragma once
// Collects log lines for a test and restores the default sink afterwards.
#include <string>
#include <vector>

#include "engine/core/Log.h"

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::Log::setSink([this](engine::LogLevel, const std::string& m) { lines.push_back(m); });
    }
    ~LogCapture() { engine::Log::setSink(nullptr); }
    bool has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};
