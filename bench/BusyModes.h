#pragma once
// Each mode played at its busiest by the scripted player, in-process on the packed content, for the
// benches that time its frames (the logic in bench_busy, the drawing in bench_render):
//   normal     the densest normal stage by its templates, the fire rate at its top level;
//   bonus      the denser bonus stage, hosted as `game --bonus-stage N` hosts it, same fire rate;
//   challenge  the densest challenge stage by its table, weapon 1 and the fire rate at their tops from
//              the start; armed, every weapon at its top and a bell piece worn once the road is in;
//   arena      every weapon kind at its top, a weapon squad called and the volley at 12 talismans
//              against balls too tough to fall, so rows roll up until the boss comes; a ball at the hero
//              vanishes as on a flying hero.
// A run boots a fresh game: each runs in a process of its own. The seed is fixed and the clock
// simulated, so a run plays the same frames on every build.
#include <algorithm>
#include <any>
#include <climits>
#include <filesystem>
#include <string>

#include "DensestStage.h"
#include "app/AutoPlayer.h"
#include "app/ChallengeArms.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/GameFollowerChallengeEasterEgg.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/normal/GameFollower.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameBullet.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace busy {

enum class Mode { Normal, Bonus, Challenge, ArmedChallenge, Arena };

// What a frame holds: bullets (projectiles in flight), standing pillars / enemies / rolling balls,
// followers / bell ghosts, and whether the arena's boss is on the lane.
struct Load {
    int bullets = 0, pillars = 0, followers = 0, boss = 0;
};

// The figure a run's busiest frames are chosen by: the rolling balls in the arena, else everything.
inline int loadOf(Mode m, const Load& l) {
    return m == Mode::Arena ? l.pillars : l.bullets + l.pillars + l.followers;
}

inline const char* nameOf(Mode m) {
    switch (m) {
        case Mode::Normal:
            return "normal";
        case Mode::Bonus:
            return "bonus";
        case Mode::Challenge:
            return "challenge";
        case Mode::ArmedChallenge:
            return "armed challenge";
        case Mode::Arena:
            return "arena";
    }
    return "?";
}

// One mode's run: boot(), then for each frame before() and engine.step() and after().
class Run {
  public:
    explicit Run(Mode mode) : mode_(mode) {}
    Mode mode() const { return mode_; }
    // The stage played; empty with error() set when its table cannot be read.
    const std::string& stage() const { return stage_; }
    const densest::Density& density() const { return density_; }

    // Boots to the main menu on a fresh data folder (`eachFrame` after each boot step) and starts the
    // scripted player. Empty on success, else why not.
    template <class F>
    std::string boot(const std::filesystem::path& data, F&& eachFrame) {
        using namespace std::string_literals;
        switch (mode_) {
            case Mode::Normal:
            case Mode::Bonus: {
                bool bonus = mode_ == Mode::Bonus;
                stage_ = bonus ? densest::bonusStage(density_) : densest::stage(density_);
                if (stage_.empty()) return "no stage table";
                std::string e = densest::bootToMenu(data, stage_, eachFrame);
                if (!e.empty()) return e;
                AutoPlayer::start(1, AutoPlayer::Style::Win, AutoPlayer::Mode::Normal,
                                  bonus ? std::stoi(stage_) : 0);
                return "";
            }
            case Mode::Challenge:
            case Mode::ArmedChallenge: {
                stage_ = densest::challengeStage(density_);
                if (stage_.empty()) return "no challenge stage table";
                std::string stage = stage_;
                std::string e = densest::bootToMenuThen(data, eachFrame,
                                                        [stage] { mgrChallengeGame::setStageId(stage); });
                if (!e.empty()) return e;
                AutoPlayer::start(1, AutoPlayer::Style::Win, AutoPlayer::Mode::Challenge);
                // The top fire rate from the start: weapon 1's last level and the last fire-rate level.
                KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START_CHALLENGE, [](const std::any&) {
                    for (int i = 0; i < 10; ++i) mgrChallengeGame::addBulletLevel(1);
                    for (auto* h : engine::Scene::instance().findComponents<GamePlayerChallenge>())
                        h->bulletRateLevel = 10;
                });
                return "";
            }
            case Mode::Arena: {
                stage_ = mgrChallengeVedIdovGame::STAGE_ID;
                std::string e = densest::bootToMenu(data, "1", eachFrame);
                if (!e.empty()) return e;
                AutoPlayer::start(1, AutoPlayer::Style::Win, AutoPlayer::Mode::Arena);
                // The hero is looked up between frames, not inside the timed physics phase.
                static engine::WeakRef<GamePlayerChallengeVedIdov> hero;
                hero = nullptr;
                hero_ = &hero;
                auto flying = [](bool on) {
                    if (auto* h = hero.get()) h->bFlying = on;
                };
                auto& engine = engine::Engine::instance();
                engine.addHook(
                    engine::FramePhase::Physics, [flying] { flying(true); }, INT_MIN);
                engine.addHook(
                    engine::FramePhase::Physics, [flying] { flying(false); }, INT_MAX);
                return "";
            }
        }
        return "unknown mode";
    }

    bool finished() const { return AutoPlayer::finished(); }
    // The frames a run is given at most: five minutes of the arena, three of the others.
    long maxFrames() const { return 60L * 60 * (mode_ == Mode::Arena ? 5 : 3); }

    // Before the step: the armed challenge raises its weapons once the first road is in place.
    void before() {
        if (mode_ == Mode::ArmedChallenge && !armedYet_ && mgrChallengeGame::bStart &&
            mgrChallengeGame::bRunNodeLoaded) {
            ChallengeArms::raiseAll();
            ChallengeArms::equipBell();
            armedYet_ = true;
        }
    }

    // After the step: false while the run has not started (the frame does not count); else its load
    // (the arena keeps its weapons and balls at their peak here).
    bool after(Load& out) {
        auto& scene = engine::Scene::instance();
        out = Load{};
        switch (mode_) {
            case Mode::Normal:
            case Mode::Bonus: {
                if (!(mode_ == Mode::Bonus ? mgrChallengeEasterEggGame::bStart : mgrGame::bStart))
                    return false;
                out.bullets = static_cast<int>(scene.findComponents<GameBullet>().size());
                for (auto* p : scene.findComponents<GameObstacleHit>(true))
                    if (p->hp() > 0) ++out.pillars;
                for (auto* p : scene.findComponents<GameObstacleHitChallengeEasterEgg>(true))
                    if (p->hp() > 0) ++out.pillars;
                out.followers =
                    static_cast<int>(scene.findComponents<GameFollower>().size() +
                                     scene.findComponents<GameFollowerChallengeEasterEgg>().size());
                return true;
            }
            case Mode::Challenge:
            case Mode::ArmedChallenge: {
                if (!mgrChallengeGame::bStart || mgrChallengeGame::curStageId != stage_) return false;
                for (auto* b : scene.findComponents<GameBulletChallenge>())
                    if (b->object()->activeInHierarchy()) ++out.bullets;
                for (auto* e : scene.findComponents<GameObstacleHitChallenge>(true))
                    if (e->hp() > 0) ++out.pillars;
                out.followers = static_cast<int>(scene.findComponents<GameFollowerChallenge>().size());
                return true;
            }
            case Mode::Arena:
                return arenaAfter(out);
        }
        return false;
    }

  private:
    bool arenaAfter(Load& out) {
        using M = mgrChallengeVedIdovGame;
        if (!M::bStart) return false;
        if (!armedYet_ && !M::bPause) {
            // Every kind to its top, each level with its event as a skill gives it, and a squad called.
            armedYet_ = true;
            for (int w = 1; w <= 6; ++w)
                for (int l = 0; l < 8; ++l) M::addBulletLevel(w);
            M::weaponId = 1;
            M::weaponCountDownTime = 1000000;
            KVEventDispatcher::DispatchEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, true);
        }
        M::weaponCountDownTime = std::max(M::weaponCountDownTime, 1000000);
        auto& scene = engine::Scene::instance();
        for (auto* h : scene.findComponents<GamePlayerChallengeVedIdov>()) {
            h->bulletNum = 12;
            *hero_ = h;
        }
        out.bullets = static_cast<int>(scene.findComponents<GameBulletChallenge>().size());
        for (auto* b : scene.findComponents<GameObstacleHitChallengeVedIdov>()) {
            if (b->bBoss) {
                if (b->hp() > 0) out.boss = 1;
                continue;
            }
            if (b->hp() > 0 && b->hp() < 100000) b->setHp(1000000);
            if (b->hp() > 0) ++out.pillars;
        }
        return true;
    }

    Mode mode_;
    std::string stage_;
    densest::Density density_;
    bool armedYet_ = false;
    engine::WeakRef<GamePlayerChallengeVedIdov>* hero_ = nullptr;
};

}  // namespace busy
