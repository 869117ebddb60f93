#pragma once
// Shared helpers of the configuration tests: log capture and notify capture.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/data/CfgNotify.h"

struct CfgLogCapture {
    std::vector<std::string> lines;
    CfgLogCapture() {
        engine::Log::setSink([this](engine::LogLevel lv, const std::string& m) {
            if (lv >= engine::LogLevel::Warn) lines.push_back(m);
        });
    }
    ~CfgLogCapture() { engine::Log::setSink({}); }
    bool has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

struct CfgNotifyCapture {
    std::vector<std::string> events;
    CfgNotifyCapture() {
        db::cfgNotifyHook = [this](const std::string& e) { events.push_back(e); };
    }
    ~CfgNotifyCapture() { db::cfgNotifyHook = nullptr; }
};
