#pragma once
// What the scripted player's modes share: taps, open screens, and the road's props found by kind.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Root.h"
#include "framework/core/Director.h"
#include "framework/data/mItem.h"

class PanelChallengeMain;

namespace autoplay {

// Bumped at every run start: the prop caches below refill then.
inline int runGeneration = 0;

// The road's props of one kind, alive. The scene is searched once every 30 frames and at each run
// start (props come with the stage); weak refs drop what is destroyed in between.
template <class T>
std::vector<T*> found() {
    struct Cache {
        int generation = -1;
        uint64_t frame = 0;
        std::vector<engine::WeakRef<T>> refs;
    };
    static Cache cache;
    auto now = static_cast<uint64_t>(engine::Engine::instance().clock().frameCount());
    if (cache.generation != runGeneration || now < cache.frame || now - cache.frame >= 30) {
        cache.refs.clear();
        for (T* c : engine::Scene::instance().findComponents<T>(true)) cache.refs.emplace_back(c);
        cache.generation = runGeneration;
        cache.frame = now;
    }
    std::vector<T*> out;
    out.reserve(cache.refs.size());
    for (const auto& r : cache.refs)
        if (T* c = r.get()) out.push_back(c);
    return out;
}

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

// One line of what the player did, "autoplay: " first.
inline void say(const std::string& line) {
    std::printf("autoplay: %s\n", line.c_str());
    std::fflush(stdout);
}

// The challenge coins held (item "4").
inline int challengeCoins() { return mItem::Inst ? mItem::Inst->getItemAmount("4") : 0; }

// The challenge run's player: one frame of its phases. Set up by start(); tick() returns false once
// it has asked the game to quit.
struct ChallengePlayer {
    static void start(int runs, bool lose);
    static void tick();
    static bool finished();
    static int wins();
    static int runsDone();
};

// The visit of the sign-in, stage reward and shop screens between challenge runs from the lobby's
// buttons, a frame at a time; true once it is over. resetChallengeVisit starts the next one.
bool visitChallengeScreens(PanelChallengeMain* lobby);
void resetChallengeVisit();

}  // namespace autoplay
