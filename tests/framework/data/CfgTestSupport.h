/*
 * Two scoped recorders that tests declare as locals: one takes over the log sink, the other
 * listens on the event bus, and both hook in on construction and unhook in the destructor.
 */
#pragma once
// Shared helpers of the configuration tests: log capture and notify capture.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/core/KVEventDispatcher.h"

struct CfgLogCapture {
    std::vector<std::string> lines;
    CfgLogCapture() {
        // The sink keeps the this pointer, so a capture must not be copied or moved.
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

// Records the configuration events as they arrive on the bus.
struct CfgNotifyCapture : IEventListener {
    std::vector<std::string> events;
    // A vector passed as into must outlive the capture, since the handlers write through its
    // pointer.
    explicit CfgNotifyCapture(std::vector<std::string>* into = nullptr) {
        auto* out = into ? into : &events;
        for (const char* e : {"CFG_LOAD_FINISH", "SDK_RIXA_CHANGED"})
            KVEventDispatcher::RegisterEvent(e, this, [out, e](const std::any&) { out->push_back(e); });
    }
    ~CfgNotifyCapture() override { KVEventDispatcher::RemoveEvent(this); }
    bool isListenerValid() override { return true; }
};
