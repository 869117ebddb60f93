#include "app/AutoPlayerBonus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "app/AutoPlayerKit.h"
#include "debug/DebugMain.h"
#include "debug/mgrDebug.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Layers.h"
#include "engine/ui/List.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "meta/challenge/PanelChallengeDailyChallenge.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/BonusStageScene.h"
#include "modes/easteregg/EasterEggGates.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/normal/GameObstacleWall.h"
#include "modes/shared/GameEndData.h"
#include "ui/common/PanelMain.h"

namespace autoplay {

namespace {

// Menu: to the lobby. Lobby: its daily challenge (or the debug menu). Daily: stroke and OK. Debug: the
// menu's row of the stage. Entering: until the stage starts. Running: the stage. Result: until the
// lobby stands again.
enum class Phase { Menu, Lobby, Daily, Debug, Entering, Running, Result, Done };

struct State {
    int runsWanted = 1;
    RunTally tally;
    bool lose = false;
    bool active = false;
    int debugStage = 0;
    Phase phase = Phase::Menu;
    int cooldown = 0;
    int entryStage = 0;   // the stage the last load event named
    bool hosted = false;  // a challenge-type stage, played by the challenge player
    bool videoTried = false;
    long runStartFrame = 0;
    long phaseFrame = 0;
    bool gotResult = false;
    GameEndData result;
};
State& st() {
    static State s;
    return s;
}

long frameNow() { return static_cast<long>(engine::Engine::instance().clock().frameCount()); }

void setPhase(Phase p) {
    st().phase = p;
    st().phaseFrame = frameNow();
}

constexpr float kRoadSpeed = 7.5f;

// The lane scoring of the runs over the bonus road: pillars the volleys bring down in time are lined
// up behind, others and deadly walls are kept off; helping gates earn, reducing ones cost. A losing
// run runs into the first pillar ahead instead.
void steer() {
    GamePlayerChallengeEasterEgg* hero = BonusStageScene::hero();
    if (!hero || !hero->canRuning()) return;
    engine::SceneObject* heroObj = hero->object();
    engine::SceneObject* carrier = heroObj ? heroObj->parent() : nullptr;
    if (!carrier) return;
    glm::vec3 h = heroObj->localPosition();
    auto ahead = [&](engine::SceneObject* o) {
        glm::vec3 p = carrier->inverseTransformPoint(o->position());
        return std::make_pair(p, h.z - p.z);
    };
    if (st().lose) {
        float bestDz = 1e9f, x = 0;
        auto consider = [&](engine::SceneObject* o) {
            if (!o || !o->activeInHierarchy()) return;
            auto [p, dz] = ahead(o);
            if (dz > 0.5f && dz < bestDz) {
                bestDz = dz;
                x = p.x;
            }
        };
        for (auto* c : found<GameObstacleHitChallengeEasterEgg>())
            if (c->hp() > 0) consider(c->object());
        for (auto* c : found<GameObstacleWall>())
            if (c->object() && c->object()->compareTag("WallDead")) consider(c->object());
        if (bestDz < 1e8f && std::abs(x - h.x) > 0.05f) hero->movePos(x / 1.2f);
        return;
    }
    Lanes lanes(h);
    auto weigh = [&](engine::SceneObject* o, float reach, float value) {
        if (o && o->isAlive() && o->activeInHierarchy())
            lanes.weigh(carrier->inverseTransformPoint(o->position()), reach, value);
    };
    for (auto* c : found<GameObstacleHitChallengeEasterEgg>()) {
        if (c->hp() <= 0 || !c->object()) continue;
        auto [p, dz] = ahead(c->object());
        float secondsLeft = std::max(0.0f, (dz - 1.0f) / kRoadSpeed);
        float volley = static_cast<float>(hero->bulletPower * std::max(1, hero->bulletNum));
        float dps = volley / std::max(0.05f, hero->getShootInterval());
        if (static_cast<float>(c->hp()) <= dps * secondsLeft * 0.6f)
            weigh(c->object(), 0.35f, 30);
        else
            weigh(c->object(), 1.08f, -60 - static_cast<float>(std::min(c->hp(), 200)) * 0.2f);
    }
    for (auto* c : found<GameObstacleWall>())
        if (c->object() && c->object()->compareTag("WallDead")) weigh(c->object(), 1.2f, -100);
    // A separate wall locks the hero to the side it enters on: keep off its middle to choose a side.
    const int sepLayer = engine::Layers::nameToLayer("SeparateWall");
    for (auto* c : found<engine::BoxCollider>())
        if (c->object() && c->object()->layer() == sepLayer) weigh(c->object(), 0.6f, -40);
    for (auto* c : found<GamePropBulletNumChallengeEasterEgg>())
        if (!c->hited()) weigh(c->object(), 0.8f, 25);
    for (auto* c : found<GamePropBaseBulletNumChallengeEasterEgg>())
        if (!c->hited()) weigh(c->object(), 0.8f, 22);
    for (auto* c : found<GameRoleLevelChallengeEasterEgg>())
        if (!c->hited()) weigh(c->object(), 0.8f, 18);
    for (auto* c : found<GamePropBulletRateChallengeEasterEgg>())
        if (!c->hited()) weigh(c->object(), 0.8f, c->bAdd ? 20 : -25);
    for (auto* c : found<GamePropBulletRangeChallengeEasterEgg>())
        if (!c->hited()) weigh(c->object(), 0.8f, c->bAdd ? 15 : -25);
    lanes.steer(hero);
}

void finishRun() {
    auto& s = st();
    s.tally.add("bonus", std::to_string(s.entryStage), s.result.bWin, s.result.gotCoin,
                frameNow() - s.runStartFrame);
}

// The lobby stands with its own challenge stage: nothing loading, no bonus stage in place, no run.
PanelChallengeMain* standingLobby() {
    auto* lobby = openPanel<PanelChallengeMain>();
    if (!lobby || !lobby->bPrefabLoaded || !lobby->loadingStageId.empty() || Director::isWaiting())
        return nullptr;
    if (mgrChallengeGame::bStart || mgrChallengeGame::bEasterEgg || BonusStageScene::stage()) return nullptr;
    return lobby;
}

// One stroke across the drawing area through the touch input, as a finger draws it.
void drawStroke(PanelChallengeDailyChallenge* d) {
    glm::vec2 c = d->areaCentre();
    auto& root = engine::ui::Root::instance();
    constexpr int kFinger = 5;
    root.touchBegin(kFinger, c);
    for (int i = 1; i <= 4; ++i)
        root.touchMove(kFinger,
                       c + glm::vec2(12.0f * static_cast<float>(i), 6.0f * static_cast<float>(i % 2)));
    root.touchEnd(kFinger, c + glm::vec2(48, 0));
}

// The debug menu's row that enters a bonus stage.
const char* debugRowOf(int stageId) {
    switch (stageId) {
        case 1:
            return "武器彩蛋关卡";
        case 2:
            return "塔彩蛋关卡";
        case 1001:
            return "常规彩蛋关卡";
        case 1002:
            return "魔道彩蛋关卡";
        default:
            return "";
    }
}

// The stage's row pressed in the open menu, as a person clicks it (scrolled into view first).
void debugMenu(State& s) {
    auto* m = openPanel<DebugMain>();
    if (!m || !m->btnList) {
        if (frameNow() - s.phaseFrame > 300) setPhase(Phase::Lobby);
        return;
    }
    const auto& labels = m->labels();
    auto it = std::find(labels.begin(), labels.end(), std::string(debugRowOf(s.debugStage)));
    if (it == labels.end()) {
        engine::Log::warn("autoplay: the debug menu has no row for bonus stage " +
                          std::to_string(s.debugStage));
        setPhase(Phase::Lobby);
        return;
    }
    int i = static_cast<int>(it - labels.begin());
    m->btnList->scrollToView(i);
    if (tapButton(m->btnList->getChildAt(i))) {
        setPhase(Phase::Entering);
        s.cooldown = 5;
    }
}

void daily(State& s) {
    auto* d = openPanel<PanelChallengeDailyChallenge>();
    if (!d) {
        // The tap did not open it (the lobby was busy): back to the lobby after a while.
        if (frameNow() - s.phaseFrame > 300) setPhase(Phase::Lobby);
        return;
    }
    if (d->bAded) {
        setPhase(Phase::Entering);
        return;
    }
    // No try left: the video that adds one, once; then the one that enters at once.
    if (d->buttonAd2 && d->buttonAd2->visible()) {
        if (!s.videoTried ? tapButton(d->buttonAd2) : tapButton(d->buttonAd)) s.cooldown = 30;
        s.videoTried = true;
        return;
    }
    if (!d->bDrawEnd) {
        drawStroke(d);
        s.cooldown = 10;
        if (!d->bDrawEnd) engine::Log::warn("autoplay: the stroke drew no teleport array");
        return;
    }
    if (tapButton(d->buttonOk)) s.cooldown = 10;
}

}  // namespace

void BonusPlayer::start(int runs, bool lose, int debugStage) {
    static bool registered = false;
    auto& s = st();
    s = State();
    s.runsWanted = std::max(runs, 1);
    s.lose = lose;
    s.debugStage = debugStage;
    s.active = true;
    setPhase(Phase::Menu);
    if (registered) return;
    registered = true;
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE,
                                           [](const std::any& d) {
                                               auto& t = st();
                                               if (!t.active || t.phase == Phase::Done) return;
                                               const int* id = std::any_cast<int>(&d);
                                               if (!id) return;
                                               t.entryStage = *id;
                                               t.hosted = *id > 1000;
                                               t.gotResult = false;
                                               // A challenge-type bonus stage runs on the challenge classes:
                                               // the challenge player plays it.
                                               if (t.hosted) ChallengePlayer::hostRun(t.lose);
                                               setPhase(Phase::Entering);
                                           });
    auto begin = [] {
        auto& t = st();
        if (!t.active || t.phase != Phase::Entering) return;
        setPhase(Phase::Running);
        t.runStartFrame = frameNow();
        ++runGeneration;
    };
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_EASTER_EGG_GAME_START, [begin](const std::any&) {
        if (!st().hosted) begin();
    });
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START_CHALLENGE, [begin](const std::any&) {
        if (st().hosted) begin();
    });
    auto over = [](const std::any& data, bool hosted) {
        auto& t = st();
        if (!t.active || t.phase != Phase::Running || t.hosted != hosted) return;
        // A revived run ends again later: the last game over is the run's.
        if (const GameEndData* e = eventData<GameEndData>(data)) {
            t.result = *e;
            t.gotResult = true;
        }
    };
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_EASTER_EGG_GAME_OVER,
                                           [over](const std::any& d) { over(d, false); });
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_OVER_CHALLENGE,
                                           [over](const std::any& d) { over(d, true); });
}

void BonusPlayer::tick() {
    auto& s = st();
    if (!s.active || s.phase == Phase::Done) return;
    if (s.cooldown > 0) {
        --s.cooldown;
        return;
    }
    switch (s.phase) {
        case Phase::Menu:
            if (auto* menu = openPanel<PanelMain>()) {
                if (tapButton(menu->buttonChallengeMode)) s.cooldown = 30;
            } else if (openPanel<PanelChallengeMain>()) {
                setPhase(Phase::Lobby);
            }
            break;
        case Phase::Lobby:
            if (PanelChallengeMain* lobby = standingLobby()) {
                s.videoTried = false;
                if (s.debugStage > 0) {
                    // The debug menu, as Tab+D opens it.
                    mgrDebug::openDebugMenu();
                    setPhase(Phase::Debug);
                    s.cooldown = 10;
                } else if (tapButton(lobby->buttonDailyChallenge)) {
                    setPhase(Phase::Daily);
                    s.cooldown = 30;
                }
            }
            break;
        case Phase::Daily:
            daily(s);
            break;
        case Phase::Debug:
            debugMenu(s);
            break;
        case Phase::Entering:
            break;
        case Phase::Running:
            if (s.hosted) {
                // The challenge player plays it to its result screen and closes that.
                if (ChallengePlayer::finished()) {
                    finishRun();
                    setPhase(Phase::Result);
                    s.cooldown = 30;
                }
                break;
            }
            // The bonus forms of the result screens end the stage when they close.
            if (auto* win = openPanel<PanelChallengeWinGame>()) {
                if (tapButton(win->buttonClose)) s.cooldown = 30;
                break;
            }
            if (auto* lost = openPanel<PanelChallengeLoseGame>()) {
                if (tapButton(lost->buttonRetry)) s.cooldown = 30;
                break;
            }
            steer();
            if (s.gotResult) {
                finishRun();
                setPhase(Phase::Result);
                s.cooldown = 30;
            }
            break;
        case Phase::Result:
            if (!standingLobby()) break;
            if (s.tally.runs >= s.runsWanted) {
                setPhase(Phase::Done);
                s.tally.summary();
                modeDone();
            } else {
                setPhase(Phase::Lobby);
                s.cooldown = 30;
            }
            break;
        case Phase::Done:
            break;
    }
}

bool BonusPlayer::finished() { return st().phase == Phase::Done; }
int BonusPlayer::wins() { return st().tally.wins; }
int BonusPlayer::runsDone() { return st().tally.runs; }

}  // namespace autoplay
