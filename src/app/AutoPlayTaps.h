#pragma once
// What the scripted players share: a tap on a button that shows, and the open panel of a type once
// its layout has loaded.
#include "engine/ui/Node.h"
#include "engine/ui/Root.h"
#include "framework/core/Director.h"

namespace autoplay {

inline bool tapButton(engine::ui::Node* n) {
    if (!n || !n->visible() || !n->onStage()) return false;
    engine::ui::Root::instance().tapNode(n);
    return true;
}

template <class T>
T* openPanel() {
    T* p = Director::findPanel<T>();
    return p && p->isLoaded() ? p : nullptr;
}

}  // namespace autoplay
