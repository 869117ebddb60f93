#pragma once
// What the record tests' children print: each(frame) from the first frame on which the named managers
// stand on the root, a child's log lines by their start, and its "STATE " line.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "framework/core/Main.h"

namespace e2e {

template <class... Managers>
void onceLoaded(std::function<void(long frame)> each) {
    auto frame = std::make_shared<long>(-1);
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, [frame, each] {
        if (*frame < 0) {
            if (!Main::Inst || !Main::Inst->object() || !(Main::Inst->object()->getComponent<Managers>() && ...))
                return;
            *frame = 0;
        }
        each((*frame)++);
    });
}

// The first line of a log starting with prefix at or after `from`, and the last one; "" for none.
inline std::string firstLine(const std::string& log, const std::string& prefix, size_t from = 0) {
    auto at = log.find(prefix, from);
    if (at == std::string::npos) return "";
    return log.substr(at, log.find('\n', at) - at);
}

inline std::string lastLine(const std::string& log, const std::string& prefix) {
    auto at = log.rfind(prefix);
    if (at == std::string::npos) return "";
    return log.substr(at, log.find('\n', at) - at);
}

inline std::string stateLine(const std::string& log) {
    auto at = log.find("STATE ");
    if (at == std::string::npos) return "";
    return log.substr(at, log.find('\n', at) - at);
}

}  // namespace e2e
