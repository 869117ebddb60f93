#include "app/ArenaAutoPlayer.h"

#include "app/AutoPlayerKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Root.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/db.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "meta/challenge/PanelChallengeRevive.h"
#include "modes/shared/GameEndData.h"
#include "modes/vedidov/ChallengeStageVedIdov.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/VedIdovPanels.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/common/PanelMain.h"

using M = mgrChallengeVedIdovGame;

namespace {
enum class Phase { Menu, Running, Done };

struct State {
    int runsWanted = 1;
    autoplay::RunTally tally;
    Phase phase = Phase::Menu;
    int cooldown = 0;
    long runStartFrame = 0;
    bool inRun = false;
    bool gotResult = false;
    GameEndData result;
    int bosses = 0;
    bool active = false;
    // Hit points the volley takes off per second, learnt from the balls in the hero's lane.
    float dps = 6;
    // Of the run: game overs, squads granted and gone, weapon kinds owned at its end.
    int overs = 0;
    int squadsAdded = 0;
    int squadsRemoved = 0;
    int weaponKinds = 0;
    // The frames the last squad stood (five members until none).
    long squadSince = -1;
    long squadFrames = 0;
    ArenaAutoPlayer::Plan plan;
    // Revives taken this run; the advertisement asked for at the offer now open.
    int revives = 0;
    bool adAsked = false;
    // It dodges until this frame whatever the plan says (set by a revive).
    long dodgeUntil = -1;
    // The frame it stopped dodging (-1 while dodging): a run still going 20 s later is given up
    // through the pause menu.
    long stopDodgeFrame = -1;
    bool gaveUp = false;
    // The hero, found once a run (the scene is walked for it only while it is missing).
    engine::WeakRef<GamePlayerChallengeVedIdov> hero;
};
State& st() {
    static State s;
    return s;
}

long frameNow() { return static_cast<long>(engine::Engine::instance().clock().frameCount()); }

using autoplay::openPanel;
bool tap(engine::ui::Node* n) { return autoplay::tapButton(n); }

int weaponTop(int id) {
    const auto* row = db::get_challenge_bullet_db(id);
    return row ? row->maxLevel : 0;
}

// What a skill is worth to this hero: a weapon kind it lacks, then levels of its weapons, then power.
int worth(int propId) {
    const auto* row = db::get_challenge_mao_shan_prop_skill_db(propId);
    if (!row) return -1;
    switch (row->type) {
        case 1: {
            int level = M::getBulletLevel(row->addCount);
            if (level >= weaponTop(row->addCount)) return 2;
            return level == 0 ? 60 : (row->addCount == 1 ? 50 : 45);
        }
        case 3:
            return 40 + row->addCount;
        case 4:
            return 30;
        case 5:
            return 20;
        case 6:
            return 10;
        default:
            return 8;
    }
}

size_t bestOf(const std::vector<int>& ids) {
    size_t best = 0;
    for (size_t i = 1; i < ids.size(); ++i)
        if (worth(ids[i]) > worth(ids[best])) best = i;
    return best;
}

void finishRun() {
    auto& s = st();
    char extra[200];
    std::snprintf(extra, sizeof extra,
                  "score=%d best=%d bosses=%d weapons=%d squads=%d/%d overs=%d revives=%d squadFrames=%ld", M::gotScore,
                  M::currSaveInfo.gotMaxScore, s.bosses, s.weaponKinds, s.squadsAdded, s.squadsRemoved, s.overs,
                  s.revives, s.squadFrames);
    s.tally.add("arena", M::curStageId, s.result.bWin, s.result.gotCoin, frameNow() - s.runStartFrame, extra);
}

// The arena has no end: the player stops dodging (after the plan's bosses or frames), so that every
// run ends; one still going this long after is given up (a revived one sooner: it is played out).
constexpr long kGiveUpFrames = 20 * 60;
constexpr long kRevivedGiveUpFrames = 5 * 60;

bool dodging() {
    const auto& s = st();
    if (frameNow() < s.dodgeUntil) return true;
    // A revived run is played out once its while of dodging is over.
    if (s.revives > 0) return false;
    if (s.bosses >= s.plan.bossesToPlay) return false;
    return s.plan.dodgeFrames < 0 || frameNow() - s.runStartFrame < s.plan.dodgeFrames;
}

void watchSquad(const GamePlayerChallengeVedIdov& hero) {
    auto& s = st();
    size_t n = hero.weaponList.size();
    if (n == 5 && s.squadSince < 0) {
        s.squadSince = frameNow();
    } else if (n == 0 && s.squadSince >= 0) {
        s.squadFrames = frameNow() - s.squadSince;
        s.squadSince = -1;
    }
}

bool bossOnRoad() {
    for (auto* b : engine::Scene::instance().findComponents<GameObstacleHitChallengeVedIdov>())
        if (b->bBoss && b->hp() > 0 && b->object()->activeInHierarchy()) return true;
    return false;
}

void steer() {
    GamePlayerChallengeVedIdov* hero = st().hero.get();
    if (!hero || !hero->object()->activeInHierarchy()) {
        auto heroes = engine::Scene::instance().findComponents<GamePlayerChallengeVedIdov>();
        if (heroes.empty()) return;
        hero = heroes.front();
        st().hero = hero;
    }
    watchSquad(*hero);
    if (!hero->canRuning()) return;
    engine::SceneObject* h = hero->object();
    glm::vec3 hp = h->position();
    bool intoBoss = st().plan.intoBoss;
    std::vector<ArenaAutoPlayer::Ball> balls, bosses;
    for (auto* b : engine::Scene::instance().findComponents<GameObstacleHitChallengeVedIdov>()) {
        engine::SceneObject* o = b->object();
        if (!o || !o->activeInHierarchy() || b->hp() <= 0) continue;
        glm::vec3 p = o->position();
        float seconds = (hp.z - p.z - 1.2f) / (ChallengeStageVedIdov::kLaneEnd / ChallengeStageVedIdov::kBallSeconds);
        if (b->bBoss) {
            // The boss fills the middle lanes: stand in front of it and shoot (or keep clear of it, to
            // meet it unharmed).
            for (float dx : {-3.0f, 0.0f, 3.0f})
                balls.push_back({p.x + dx, dx == 0 && !intoBoss ? b->hp() : 100000, seconds});
            bosses.push_back({p.x, b->hp(), seconds});
            continue;
        }
        balls.push_back({p.x, b->hp(), seconds, b->bWeapon || worth(b->propId) >= 60});
    }
    float x = h->localPosition().x;
    // AUTOPLAY_TRACE=1 prints what the player sees every 120 frames.
    if (getenv("AUTOPLAY_TRACE") && frameNow() % 120 == 0)
        std::printf("trace frame %ld x %.2f num %d balls %zu score %d pause %d boss %d\n", frameNow(), x,
                    hero->bulletNum, balls.size(), M::gotScore, M::bPause,
                    std::count_if(balls.begin(), balls.end(), [](const auto& b) { return b.hp >= 100000; }) > 0);
    float target = ArenaAutoPlayer::chooseLane(balls.data(), static_cast<int>(balls.size()), x, st().dps);
    if (!dodging() && intoBoss) {
        // In front of the boss as it reaches the hero.
        for (const auto& b : bosses)
            if (b.seconds > 0.05f && b.seconds < 0.6f) target = b.x;
    } else if (!dodging()) {
        // In front of the most hit points coming, and sideways into a ball of another lane as it
        // reaches the hero, before a volley can clear it.
        int most = 0;
        for (const auto& b : balls) {
            if (b.hp < 100000 && b.hp > most && b.seconds > 0.05f && b.seconds < 1.5f) {
                most = b.hp;
                target = b.x;
            }
        }
        for (const auto& b : balls) {
            if (std::abs(b.x - x) > 1.0f && b.seconds > 0.05f && b.seconds < 0.35f && b.hp < 100000) {
                target = b.x;
                break;
            }
        }
    }
    // A finger's step: from where the hero is going, not from where it is mid-move.
    if (std::abs(target - x) > 0.05f)
        hero->movePos((hero->moveRequest() - target) / -GamePlayerChallengeVedIdov::kPixelToLocal);
}

void tick() {
    auto& s = st();
    if (!s.active || s.phase == Phase::Done) return;
    if (s.cooldown > 0) {
        --s.cooldown;
        return;
    }
    if (auto* p = openPanel<PanelChallengeVedIdovStartSelectSkill>()) {
        engine::ui::Button* cards[] = {p->buttonReward1, p->buttonReward2};
        size_t i = bestOf(p->propIdList);
        if (p->propIdList.empty() ? tap(p->buttonNo) : tap(cards[std::min<size_t>(i, 1)])) s.cooldown = 20;
        return;
    }
    if (auto* p = openPanel<PanelChallengeVedIdovThreeSelectOne>()) {
        engine::ui::Button* cards[] = {p->buttonItem1, p->buttonItem2, p->buttonItem3};
        size_t i = bestOf(p->propIdList);
        if (p->propIdList.empty() ? tap(p->buttonNo) : tap(cards[std::min<size_t>(i, 2)])) s.cooldown = 20;
        return;
    }
    switch (s.phase) {
        case Phase::Menu:
            // The run ends on its lose screen. A revive offer is taken by advertisement while the plan
            // allows (the simulated advertisement answers at once; the revive puts the run back), else
            // declined, also when the advertisement failed.
            if (s.gotResult) {
                if (auto* revive = openPanel<PanelChallengeRevive>()) {
                    bool take = s.revives < s.plan.revives && !s.adAsked;
                    if (take ? tap(revive->buttonAd) : tap(revive->buttonClose)) s.cooldown = 20;
                    if (take) s.adAsked = true;
                    return;
                }
                if (!openPanel<PanelChallengeLoseGame>()) return;
                finishRun();
                s.gotResult = false;
                s.inRun = false;
                if (s.tally.runs >= s.runsWanted) {
                    s.phase = Phase::Done;
                    s.tally.summary();
                    autoplay::modeDone();
                    return;
                }
                s.cooldown = 30;
                return;
            }
            // The arena's lose screen goes back to the lobby, whose arena button starts the next run.
            if (auto* lose = openPanel<PanelChallengeLoseGame>()) {
                if (tap(lose->buttonRetry)) s.cooldown = 30;
            } else if (auto* lobby = openPanel<PanelChallengeMain>()) {
                if (lobby->bPrefabLoaded && !Director::isWaiting() && tap(lobby->buttonStartGameVedIdov))
                    s.cooldown = 30;
            } else if (auto* menu = openPanel<PanelMain>()) {
                if (tap(menu->buttonStartGameVedIdov)) s.cooldown = 30;
            }
            break;
        case Phase::Running:
            // Meeting a boss, the wait starts at its coming.
            if (dodging() || (s.plan.intoBoss && !bossOnRoad()))
                s.stopDodgeFrame = -1;
            else if (s.stopDodgeFrame < 0)
                s.stopDodgeFrame = frameNow();
            if (s.stopDodgeFrame >= 0 && frameNow() - s.stopDodgeFrame > (s.revives > 0 ? kRevivedGiveUpFrames : kGiveUpFrames) && !s.gotResult &&
                !s.gaveUp) {
                // Strong weapons clear every ball before it lands. The arena shows no pause button, so
                // the player gives up with the event the pause menu's give-up button sends.
                s.gaveUp = true;
                KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_PAUSE_GAME_OVER_CHALLENGE);
            }
            steer();
            if (s.gotResult) s.phase = Phase::Menu;
            break;
        case Phase::Done:
            break;
    }
}
}  // namespace

// Not autoplay::Lanes: the arena's balls roll at the hero in five wide lanes, so a lane is judged by
// whether the volley clears each ball before it arrives, not by weights over a fixed road.
float ArenaAutoPlayer::chooseLane(const Ball* balls, int count, float heroX, float dps) {
    constexpr int kLanes = 5;
    float best = heroX, bestScore = -1e9f;
    for (int l = 0; l < kLanes; ++l) {
        float lx = (static_cast<float>(l) - 2) * 3.0f;
        std::vector<const Ball*> lane;
        for (int i = 0; i < count; ++i)
            if (std::abs(balls[i].x - lx) < 1.4f && balls[i].seconds > -0.6f) lane.push_back(&balls[i]);
        std::sort(lane.begin(), lane.end(), [](const Ball* a, const Ball* b) { return a->seconds < b->seconds; });
        // Going there takes a moment; the balls ahead take the damage in order.
        float travel = std::abs(lx - heroX) / 12.0f;
        float score = -std::abs(lx - heroX) * 0.5f;
        float spent = 0;
        for (const Ball* b : lane) {
            spent += static_cast<float>(b->hp);
            float time = std::max(0.0f, b->seconds - travel);
            if (spent > dps * time * 0.8f) {
                score -= 1000.0f / (1.0f + std::max(0.0f, b->seconds) * 0.3f);
                break;
            }
            // A carrier's squad or a weapon kind the hero lacks is worth the detour.
            score += b->carrier ? 80 : 20;
        }
        if (score > bestScore) {
            bestScore = score;
            best = lx;
        }
    }
    return best;
}

void ArenaAutoPlayer::start(int runs, const Plan& plan) {
    auto& s = st();
    s = State();
    s.plan = plan;
    s.runsWanted = std::max(1, runs);
    s.active = true;
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START_CHALLENGE, [](const std::any&) {
        auto& s2 = st();
        if (s2.phase == Phase::Done) return;
        s2.phase = Phase::Running;
        s2.inRun = true;
        s2.gotResult = false;
        s2.bosses = 0;
        s2.stopDodgeFrame = s2.dodgeUntil = -1;
        s2.revives = 0;
        s2.adAsked = false;
        s2.gaveUp = false;
        s2.overs = s2.squadsAdded = s2.squadsRemoved = s2.weaponKinds = 0;
        s2.squadSince = -1;
        s2.squadFrames = 0;
        s2.runStartFrame = frameNow();
    });
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_OVER_CHALLENGE, [](const std::any& data) {
        auto& s2 = st();
        if (!s2.inRun) return;
        ++s2.overs;
        if (s2.gotResult) return;
        s2.weaponKinds = 0;
        for (int w = 1; w <= 6; ++w) s2.weaponKinds += M::getBulletLevel(w) > 0;
        if (const GameEndData* d = eventData<GameEndData>(data)) s2.result = *d;
        s2.gotResult = true;
    });
    // The revive panel's advertisement came back: the run goes on.
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_REVIVE_CHALLENGE, [](const std::any&) {
        auto& s2 = st();
        if (!s2.inRun || !s2.gotResult) return;
        ++s2.revives;
        s2.adAsked = false;
        s2.gotResult = false;
        s2.phase = Phase::Running;
        s2.stopDodgeFrame = -1;
        s2.dodgeUntil = frameNow() + s2.plan.dodgeAfterRevive;
    });
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE,
                                           [](const std::any&) { ++st().squadsAdded; });
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE,
                                           [](const std::any&) { ++st().squadsRemoved; });
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_DEFEAT_MAO_SHAN_BOSS_CHALLENGE,
                                           [](const std::any&) { ++st().bosses; });
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, tick, 100);
}

bool ArenaAutoPlayer::finished() { return st().phase == Phase::Done; }
int ArenaAutoPlayer::runsDone() { return st().tally.runs; }
int ArenaAutoPlayer::overs() { return st().overs; }
int ArenaAutoPlayer::revives() { return st().revives; }
bool ArenaAutoPlayer::dodging() { return st().inRun && ::dodging(); }
