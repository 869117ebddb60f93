// The scripted player's challenge runs: the menu's challenge button, the lobby's start, the run's
// roads, its dialogs and its result screens. It steers past enemies whose hit points reach the
// hero's (unless the volley brings them down first), through good gates and coin pads, off deadly and
// stop walls, pauses once a run and goes on, takes the revive video once a run (and declines the offers
// after it), takes the gift after a lost run for a video once a process, and goes on to the next stage
// (or retries a lost one).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/AutoPlayerBag.h"
#include "app/AutoPlayerKit.h"
#include "app/ChallengeArms.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/List.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/services/SdkStruct.h"
#include "meta/challenge/PanelChallengeAdGotEquip.h"
#include "meta/challenge/PanelChallengeAdRoleLevelPoint.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengePause.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "meta/challenge/PanelChallengeRevive.h"
#include "meta/challenge/PanelChallengeReward.h"
#include "meta/challenge/PanelChallengeRightWrongWay.h"
#include "modes/challenge/ChallengeGates.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameDropEquipChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/GamePlayerParentChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/shared/GameEndData.h"
#include "ui/common/PanelDialog.h"
#include "ui/common/PanelMain.h"

namespace autoplay {

namespace {

enum class Phase { Menu, WaitRun, Running, Result, Done };

struct State {
    int runsWanted = 1;
    int runsDone = 0;
    int wins = 0;
    int totalCoins = 0;
    long totalFrames = 0;
    bool lose = false;
    bool active = false;
    Phase phase = Phase::Menu;
    int cooldown = 0;
    long runStartFrame = 0;
    std::string runStage;
    bool gotResult = false;
    bool dailyVisited = false;  // the daily screens' visit before the next run is done
    bool visited = false;       // and then the bag's
    bool hosted = false;        // one run for the bonus player (hostRun)
    GameEndData result;
    std::string levels;  // the weapon levels when the run ended
    // This run's pause (asked, then continued) and its revives.
    bool pauseAsked = false;
    int revives = 0;
    bool videoAsked = false;
    int videoWait = 0;  // frames the revive offer waits for its video's answer
    int freeRevivesSeen = 0;
    int blessRevivesSeen = 0;
    // The losing style gives up in the pause dialog from this frame on (once its video revive is spent).
    long giveUpAt = 0;
    bool stopped = false;  // out of energy: done without the runs asked for
};
State& st() {
    static State s;
    return s;
}

long frameNow() { return static_cast<long>(engine::Engine::instance().clock().frameCount()); }

// Once a game process, not once a start: the gift for a video after a lost run.
struct Once {
    bool giftAsked = false;
    int giftWait = 0;
    bool energyAsked = false;
    int energyWait = 0;
};
Once& once() {
    static Once o;
    return o;
}

// The frames an offer waits for the answer to its video before it is given up.
constexpr int kVideoWait = 60 * 5;

// Objects of the run's road on a layer (walls have no component of their own), refreshed like found().
std::vector<engine::SceneObject*> onLayer(const char* layer) {
    std::vector<engine::SceneObject*> out;
    int id = engine::Layers::nameToLayer(layer);
    for (auto* c : found<engine::Collider>()) {
        engine::SceneObject* o = c->object();
        if (o && o->activeInHierarchy() && o->layer() == id) out.push_back(o);
    }
    return out;
}

// The hit points the volley takes off an enemy in the hero's lane per second.
float volleyDps(GamePlayerChallenge* hero) {
    float interval = std::max(hero->getShootInterval(), 0.05f);
    int power = ChallengeWeapons::baseDamage(1, hero->atkNum);
    return static_cast<float>(std::max(power, 0)) / interval;
}

// Scores lanes across the road by what lies ahead in the carrier's frame (-z forward) and drags to
// the best one; a losing run, once it holds coins, heads for what kills instead.
void steer() {
    auto heroes = found<GamePlayerChallenge>();
    if (heroes.empty()) return;
    GamePlayerChallenge* hero = heroes.front();
    if (!hero->canRuning()) return;
    engine::SceneObject* heroObj = hero->object();
    engine::SceneObject* carrierObj = heroObj ? heroObj->parent() : nullptr;
    if (!carrierObj) return;
    auto* carrier = carrierObj->getComponent<GamePlayerParentChallenge>();
    float speed = carrier ? std::max(carrier->speedForward, 1.0f) : 8.0f;
    glm::vec3 h = heroObj->localPosition();
    float range = hero->getShootRange();
    float dps = volleyDps(hero);
    autoplay::Lanes lanes(h, 0.2f, 1.0f, 22);
    auto local = [&](engine::SceneObject* o) { return carrierObj->inverseTransformPoint(o->position()); };
    auto weighAt = [&](glm::vec3 p, float reach, float value) { lanes.weigh(p, reach, value); };
    bool seekDeath = st().lose && hero->numCoin > 0;
    for (auto* e : found<GameObstacleHitChallenge>()) {
        engine::SceneObject* o = e->object();
        if (e->hp() <= 0 || !o || !o->activeInHierarchy()) continue;
        glm::vec3 p = local(o);
        float dz = h.z - p.z;
        float reach = e->bBigBoss ? 4.0f : (e->bSmallBoss ? 1.3f : 1.05f);
        if (seekDeath) {
            if (e->hp() >= hero->hpNum) weighAt(p, 0.4f, 200);
            continue;
        }
        // Shots reach it for the time it is within range until the hero meets it.
        float shootFor = std::max(0.0f, (std::min(dz, range) - 1.0f) / speed);
        bool falls = static_cast<float>(e->hp()) <= dps * shootFor * 0.75f;
        if (falls) {
            weighAt(p, 0.35f, 25);
        } else if (e->hp() >= hero->hpNum) {
            weighAt(p, reach, -80 - std::min(e->hp(), 200) * 0.1f);
        } else {
            // Breaking through costs its hit points.
            weighAt(p, reach, -static_cast<float>(e->hp()) * 1.5f);
            weighAt(p, 0.35f, 8);
        }
    }
    for (engine::SceneObject* o : onLayer("Prop"))
        if (o->compareTag("WallDead")) weighAt(local(o), 1.25f, seekDeath ? 150 : -120);
    for (engine::SceneObject* o : onLayer("StopForwardWall")) weighAt(local(o), 1.0f, -60);
    for (engine::SceneObject* o : onLayer("SeparateWall")) weighAt(local(o), 0.75f, -40);
    auto gate = [&](auto* g, float value) {
        if (!g->hited() && g->object() && g->object()->activeInHierarchy())
            weighAt(local(g->object()), 0.85f, value);
    };
    for (auto* g : found<GamePropAtkChallenge>()) gate(g, g->bAdd ? 25 : -30);
    for (auto* g : found<GamePropBulletRateChallenge>()) gate(g, g->bAdd ? 22 : -30);
    for (auto* g : found<GamePropBulletRangeChallenge>()) gate(g, g->bAdd ? 18 : -30);
    for (auto* g : found<GamePropHpAddChallenge>()) gate(g, g->deltaHp > 0 ? 20 : -30);
    for (auto* g : found<GamePropPowerAddChallenge>()) gate(g, 18);
    for (auto* g : found<GameRoleLevelChallenge>()) gate(g, 15);
    for (auto* g : found<GamePropCoinChallenge>()) gate(g, 10);
    // Drops are picked up where they lie.
    for (auto* d : found<GameDropEquipChallenge>())
        if (!d->picked() && d->object() && d->object()->activeInHierarchy())
            weighAt(local(d->object()), 0.8f, 20);
    lanes.steer(hero);
}

void finishRun() {
    auto& s = st();
    long frames = frameNow() - s.runStartFrame;
    ++s.runsDone;
    if (s.result.bWin) ++s.wins;
    s.totalFrames += frames;
    s.totalCoins += s.result.gotCoin;
    if (s.hosted) return;
    std::printf("autoplay: run %d challenge stage %s %s coins %d frames %ld\n", s.runsDone,
                s.runStage.c_str(), s.result.bWin ? "won" : "lost", s.result.gotCoin, frames);
    std::printf("autoplay: run %d %s revives %d\n", s.runsDone, s.levels.c_str(), s.revives);
    std::fflush(stdout);
}

// Once a run, three seconds into the road: the pause button, then the dialog's continue. The losing
// style, its video revive spent, pauses again and gives up there (the road may hold nothing more
// that kills).
bool pauseOnce(State& s) {
    // A bonus stage's run hosted for the bonus player is played as that player wants: straight through.
    if (s.hosted) return false;
    long now = frameNow();
    bool giveUp = s.giveUpAt > 0 && now >= s.giveUpAt;
    if (auto* p = openPanel<PanelChallengePause>()) {
        std::string run = "run " + std::to_string(s.runsDone + 1);
        if (giveUp && tapButton(p->buttonGameOver)) {
            s.giveUpAt = 0;
            s.cooldown = 20;
            say(run + " given up in the pause dialog");
        } else if (!giveUp && tapButton(p->buttonCotinue)) {
            s.cooldown = 20;
            say(run + " paused and continued");
        }
        return true;
    }
    bool wanted = giveUp || (!s.pauseAsked && now - s.runStartFrame >= 180);
    if (!wanted || s.phase != Phase::Running) return false;
    if (!mgrChallengeGame::bStart || mgrChallengeGame::bPause || Director::isWaiting()) return false;
    auto* lobby = openPanel<PanelChallengeMain>();
    if (lobby && tapButton(lobby->buttonPause)) {
        s.pauseAsked = true;
        s.cooldown = 20;
        return true;
    }
    return false;
}

// The revive offer: its video the first time in a run (waiting for the answer), declined after.
void answerRevive(State& s, PanelChallengeRevive* revive) {
    if (s.hosted) {
        if (tapButton(revive->buttonClose)) s.cooldown = 20;
        return;
    }
    if (s.videoAsked && s.videoWait > 0) {
        if (--s.videoWait == 0) tapButton(revive->buttonClose);  // no answer: given up
        return;
    }
    if (!s.videoAsked && tapButton(revive->buttonAd)) {
        s.videoAsked = true;
        s.videoWait = kVideoWait;
        return;
    }
    if (tapButton(revive->buttonClose)) s.cooldown = 20;
}

// The gift for a video after a lost run, once a process; closed otherwise.
void answerGift(State& s, PanelChallengeAdGotEquip* gift) {
    Once& o = once();
    if (o.giftAsked && o.giftWait > 0) {
        if (--o.giftWait == 0) tapButton(gift->buttonClose);
        return;
    }
    if (!o.giftAsked && tapButton(gift->buttonAd)) {
        o.giftAsked = true;
        o.giftWait = kVideoWait;
        say("gift piece " + std::to_string(gift->equipId) + " asked for by video");
        return;
    }
    if (tapButton(gift->buttonClose)) s.cooldown = 20;
}

}  // namespace

namespace {
bool eventsOn = false;
}

void ChallengePlayer::hostRun(bool lose) {
    if (!eventsOn) start(1, lose);
    auto& s = st();
    s = State();
    s.lose = lose;
    s.active = true;
    s.hosted = true;
    s.phase = Phase::Running;
}

void ChallengePlayer::start(int runs, bool lose) {
    eventsOn = true;
    auto& s = st();
    s = State();
    s.runsWanted = std::max(runs, 1);
    s.lose = lose;
    s.active = true;
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START_CHALLENGE, [](const std::any&) {
        auto& t = st();
        if (!t.active || t.phase == Phase::Done) return;
        t.phase = Phase::Running;
        t.gotResult = false;
        t.runStage = mgrChallengeGame::curStageId;
        t.runStartFrame = frameNow();
        t.dailyVisited = false;
        t.visited = false;
        t.pauseAsked = t.videoAsked = false;
        t.revives = t.videoWait = 0;
        t.giveUpAt = 0;
        t.freeRevivesSeen = mgrChallengeGame::freeReviveCount;
        t.blessRevivesSeen = mgrChallengeGame::getBlessReviveCount();
        resetChallengeVisit();
        ++runGeneration;
    });
    // A revive (queued after the game over): by the cloth piece, the day's blessing or the video.
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_REVIVE_CHALLENGE, [](const std::any&) {
        auto& t = st();
        if (!t.active || t.phase != Phase::Running) return;
        const char* by = "video";
        if (mgrChallengeGame::freeReviveCount > t.freeRevivesSeen) {
            by = "cloth";
        } else if (mgrChallengeGame::getBlessReviveCount() > t.blessRevivesSeen) {
            by = "blessing";
        }
        t.freeRevivesSeen = mgrChallengeGame::freeReviveCount;
        t.blessRevivesSeen = mgrChallengeGame::getBlessReviveCount();
        ++t.revives;
        t.videoWait = 0;
        // The revive pauses the run for 2 s; 3 s of road after it.
        if (t.lose && std::string(by) == "video") t.giveUpAt = frameNow() + 60 * 5;
        say("run " + std::to_string(t.runsDone + 1) + " revived by " + by + " at frame " +
            std::to_string(frameNow() - t.runStartFrame));
    });
    // Every video the in-process services answered for the player's taps.
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::ADV_SHOW_SUC, [](const std::any& data) {
        if (!st().active) return;
        if (const AdvUserData* u = eventData<AdvUserData>(data)) say("video " + u->advName + " watched");
    });
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_OVER_CHALLENGE, [](const std::any& data) {
        auto& t = st();
        // A revived run ends again later: the last game over is the run's.
        if (t.phase != Phase::Running) return;
        if (const GameEndData* d = eventData<GameEndData>(data)) {
            t.result = *d;
            t.levels = ChallengeArms::levelsText();
            t.gotResult = true;
        }
    });
}

void ChallengePlayer::tick() {
    auto& s = st();
    if (!s.active || s.phase == Phase::Done) return;
    if (s.cooldown > 0) {
        --s.cooldown;
        return;
    }
    if (s.phase == Phase::Running) {
        steer();
        if (pauseOnce(s)) return;
    }
    // The result screens: read for 2 s, then next stage or retry.
    auto* win = openPanel<PanelChallengeWinGame>();
    auto* lose = openPanel<PanelChallengeLoseGame>();
    if (win || lose) {
        if (s.phase == Phase::Running) {
            if (s.gotResult) finishRun();
            // What the result screen lists of the run's pickups.
            if (!s.hosted)
                if (engine::ui::List* list = win ? win->equipList : lose->equipList)
                    say(engine::str("run ", s.runsDone, " result lists ", list->numItems(), " of ",
                                    (win ? win->stageEquipList : lose->stageEquipList).size(), " pieces"));
            s.phase = Phase::Result;
            s.cooldown = 120;
            return;
        }
        if (s.phase == Phase::Result && tapButton(win ? win->buttonClose : lose->buttonRetry)) {
            s.cooldown = 30;
            if (s.hosted) {
                s.phase = Phase::Done;
            } else if (s.runsDone >= s.runsWanted) {
                s.phase = Phase::Done;
                std::printf("autoplay: %d runs, %d won, %d coins, %ld frames\n", s.runsDone, s.wins,
                            s.totalCoins, s.totalFrames);
                std::fflush(stdout);
                modeDone();
            } else {
                s.phase = Phase::WaitRun;
            }
        }
        return;
    }
    if (auto* revive = openPanel<PanelChallengeRevive>()) {
        answerRevive(s, revive);
        return;
    }
    // The run's own screens: the start treasure taken, the first card of a level-up pick, the right
    // way, the gift after a loss.
    if (auto* treasure = openPanel<PanelChallengeAdRoleLevelPoint>()) {
        if (tapButton(treasure->buttonOk)) s.cooldown = 20;
        return;
    }
    if (auto* pick = openPanel<PanelChallengeReward>()) {
        if (tapButton(pick->buttonReward1)) s.cooldown = 20;
        return;
    }
    if (auto* way = openPanel<PanelChallengeRightWrongWay>()) {
        if (tapButton(way->buttonRightWay)) s.cooldown = 20;
        return;
    }
    if (auto* gift = openPanel<PanelChallengeAdGotEquip>()) {
        answerGift(s, gift);
        return;
    }
    // Out of energy at the start: the video for unlimited energy, once a process; otherwise no thanks.
    if (auto* energy = openPanel<PanelEnergyInfinite>()) {
        Once& o = once();
        if (o.energyAsked && o.energyWait > 0) {
            if (--o.energyWait == 0) tapButton(energy->buttonClose);
        } else if (!o.energyAsked && tapButton(energy->buttonAd)) {
            o.energyAsked = true;
            o.energyWait = kVideoWait;
            say("out of energy: unlimited energy asked for by video");
        } else if (tapButton(energy->buttonClose)) {
            s.cooldown = 20;
            // Energy comes back by the clock only: the runs cannot go on, and the game says so.
            bool low = mItem::Inst && mItem::Inst->getItemAmount("5") < 4;
            if (o.energyAsked && low && !mgrChallengeGame::bEnergyInfinite) {
                say("out of energy after " + std::to_string(s.runsDone) + " runs, the video spent: stopping");
                s.phase = Phase::Done;
                s.stopped = true;
                engine::Engine::instance().requestQuit(3);
            }
        }
        return;
    }
    // Dialogs (the first stage's hint) are answered yes.
    if (auto* d = openPanel<PanelDialog>()) {
        if (tapButton(d->button_yes)) s.cooldown = 20;
        return;
    }
    if (s.phase == Phase::Menu) {
        if (auto* menu = openPanel<PanelMain>()) {
            if (tapButton(menu->buttonChallengeMode)) {
                s.phase = Phase::WaitRun;
                s.cooldown = 30;
            }
        } else if (openPanel<PanelChallengeMain>()) {
            s.phase = Phase::WaitRun;
        }
        return;
    }
    // The lobby's start once its stage and first segment are in place; between runs the meta screens first.
    if (s.phase == Phase::WaitRun) {
        auto* lobby = openPanel<PanelChallengeMain>();
        // Between two runs the daily screens are visited first (their rewards bring pieces), then the
        // bag through the lobby's equipment tab.
        if (lobby && s.runsDone > 0 && !s.visited) {
            if (!s.dailyVisited)
                s.dailyVisited = visitChallengeScreens(lobby);
            else
                s.visited = bagVisit(lobby->buttonMainEquip);
            return;
        }
        if (!lobby || !lobby->bPrefabLoaded || !lobby->loadingStageId.empty() ||
            !mgrChallengeGame::bRunNodeLoaded || mgrChallengeGame::bStart || Director::isWaiting())
            return;
        if (tapButton(lobby->buttonStartGame)) s.cooldown = 20;
    }
}

bool ChallengePlayer::finished() { return st().phase == Phase::Done && !st().stopped; }
int ChallengePlayer::wins() { return st().wins; }
int ChallengePlayer::runsDone() { return st().runsDone; }

}  // namespace autoplay
