#pragma once
// What the scripted player's modes share: taps, open screens, and the road's props found by kind.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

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

// The lane scoring the players steer by: nine lanes across the road, each scored by what lies ahead of
// the hero in the carrier's frame (-z forward), nearer things weighing more; a small cost for the
// distance from the hero keeps it from wandering. steer() drags the hero to the best lane through its
// own move operation.
struct Lanes {
    static constexpr int kCount = 9;
    float x[kCount];
    float score[kCount];
    glm::vec3 hero;
    float falloff, behind, ahead;
    // Things are weighed from `behind` past the hero (their back passing) to `ahead` in front of it.
    explicit Lanes(glm::vec3 heroAt, float falloffPerUnit = 0.25f, float behindReach = 1.3f, float aheadReach = 18)
        : hero(heroAt), falloff(falloffPerUnit), behind(behindReach), ahead(aheadReach) {
        for (int i = 0; i < kCount; ++i) {
            x[i] = -2.2f + 0.55f * static_cast<float>(i);
            score[i] = -std::abs(x[i] - hero.x) * 0.5f;
        }
    }
    // How far ahead of the hero p lies.
    float aheadOf(glm::vec3 p) const { return hero.z - p.z; }
    // Adds value to every lane within reach of p's x.
    void weigh(glm::vec3 p, float reach, float value) {
        float dz = aheadOf(p);
        if (dz < -behind || dz > ahead) return;
        for (int i = 0; i < kCount; ++i)
            if (std::abs(p.x - x[i]) < reach) score[i] += value / (1 + std::max(0.0f, dz) * falloff);
    }
    float best() const {
        int b = 0;
        for (int i = 1; i < kCount; ++i)
            if (score[i] > score[b]) b = i;
        return x[b];
    }
    template <class Hero>
    void steer(Hero* h) const {
        float to = best();
        if (std::abs(to - hero.x) > 0.05f) h->movePos(to / 1.2f);
    }
};

// A mode's count of runs and its lines: "autoplay: run K <mode> stage S won|lost coins C frames F"
// (and what the mode adds) per run, "autoplay: N runs, W won, C coins, F frames" at the end.
struct RunTally {
    int runs = 0;
    int wins = 0;
    int coins = 0;
    long frames = 0;
    void add(const char* mode, const std::string& stage, bool won, int gotCoins, long runFrames,
             const std::string& extra = "") {
        ++runs;
        wins += won ? 1 : 0;
        coins += gotCoins;
        frames += runFrames;
        std::printf("autoplay: run %d %s stage %s %s coins %d frames %ld%s%s\n", runs, mode, stage.c_str(),
                    won ? "won" : "lost", gotCoins, runFrames, extra.empty() ? "" : " ", extra.c_str());
        std::fflush(stdout);
    }
    void summary() const {
        std::printf("autoplay: %d runs, %d won, %d coins, %ld frames\n", runs, wins, coins, frames);
        std::fflush(stdout);
    }
};

// The challenge run's player: one frame of its phases. Set up by start(); tick() returns false once
// it has asked the game to quit.
struct ChallengePlayer {
    static void start(int runs, bool lose);
    // One run the bonus player has entered (a challenge-type bonus stage): played from its start to
    // its result screen, without a line of its own; finished() once that screen is closed.
    static void hostRun(bool lose);
    static void tick();
    static bool finished();
    static int wins();
    static int runsDone();
};

// The visit of the sign-in, stage reward and shop screens between challenge runs from the lobby's
// buttons, a frame at a time; true once it is over. resetChallengeVisit starts the next one.
bool visitChallengeScreens(PanelChallengeMain* lobby);
void resetChallengeVisit();

// A mode's player calls this once its runs are over: the game quits, or the road's next mode starts.
void modeDone();

}  // namespace autoplay
