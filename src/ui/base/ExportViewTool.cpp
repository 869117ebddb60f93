/*
 * Connects layout nodes to code: clicks run through a repeat guard and a sound before the action,
 * and properties are set by lower-cased name.
 */
#include "ui/base/ExportViewTool.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Event.h"
#include "framework/services/ServiceHooks.h"

void ExportViewTool::bindClickFunc(engine::ui::Node* node, std::function<void()> action) {
    if (!node || !action) return;
    // Lives with the handler, so each binding has its own guard; it holds the time until which
    // clicks are ignored.
    auto lastClickTime = std::make_shared<double>(0);
    engine::WeakRef<engine::ui::Node> ref(node);
    node->onClick().add([ref, lastClickTime, action](engine::ui::Event& e) {
        engine::ui::Node* n = ref.get();
        if (!n) return;
        if (n->clickDeltaTime > 0) {
            double now = engine::Engine::instance().clock().time();
            // With clickDeltaTime 0.5, a click at 10.0 blocks others until 10.5; ignored clicks
            // don't extend that.
            if (now < *lastClickTime) return;
            *lastClickTime = now + n->clickDeltaTime;
        }
        if (!n->clickSound.empty() && n->clickSound != NO_CLICK_SOUND) {
            if (ServiceHooks::playClickSound) ServiceHooks::playClickSound(n->clickSound);
        }
        action();
        e.stopPropagation();
    });
}

void ExportViewTool::SetPropertyValue(const std::string& name, engine::ui::Node* instance,
                                      const engine::ui::Json& value) {
    if (!instance) return;
    std::string key = name;
    // Taking unsigned char matters, since tolower is undefined for negative values.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    instance->setProperty(key, value);
}
