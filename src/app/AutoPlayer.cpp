#include "app/AutoPlayer.h"

#include "app/ArenaAutoPlayer.h"
#include "app/AutoPlayerKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/BonusStageHost.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Root.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/BASE_MSG.h"
#include "framework/data/mItem.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "modes/easteregg/EasterEggGates.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/normal/GameObstacleBoard.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GameObstacleJianCi.h"
#include "modes/normal/GameObstacleWall.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePropBaseBulletNum.h"
#include "modes/normal/GamePropBubble.h"
#include "modes/normal/GamePropBulletNum.h"
#include "modes/normal/GamePropBulletRange.h"
#include "modes/normal/GamePropBulletRate.h"
#include "modes/normal/GamePropCoin.h"
#include "modes/normal/GamePropHorizontalMove.h"
#include "modes/normal/GamePropWaiter.h"
#include "modes/normal/GamePropWheel.h"
#include "modes/normal/PanelAdGetCoin.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/normal/PanelGame.h"
#include "modes/normal/PanelGetGold.h"
#include "modes/normal/PanelGetLeiFu.h"
#include "modes/normal/PanelLoseGame.h"
#include "modes/normal/PanelPrize.h"
#include "modes/normal/PanelStartTarget.h"
#include "modes/normal/PanelSuperGun.h"
#include "modes/normal/mgrGame.h"
#include "ui/common/PanelGuide.h"
#include "ui/common/PanelMain.h"
#include "ui/common/mgrGuide.h"

namespace {
enum class Phase { Menu, WaitStage, Running, Result, Done };

struct State {
    int runsWanted = 0;
    int runsDone = 0;
    int wins = 0;
    long totalFrames = 0;
    int totalCoins = 0;
    Phase phase = Phase::Menu;
    int cooldown = 0;  // frames to wait before the next tap (screens animate in)
    long runStartFrame = 0;
    std::string runStage;
    bool gotResult = false;
    GameEndData result;
    bool active = false;
    AutoPlayer::Style style = AutoPlayer::Style::Win;
    bool askedForEnergy = false;
    // Learnt while running: hit points the bullets take off pillars per second, the road's speed.
    float dps = 20;
    float damageWindow = 0;
    int windowFrames = 0;
    std::map<const GameObstacleHit*, int> lastHp;
    std::map<const GameObstacleHit*, float> lastX;
    glm::vec3 lastCarrier{0};
    float speed = 7.5f;
    int bonusStage = 0;
};
State& st() {
    static State s;
    return s;
}

using autoplay::found;
using autoplay::openPanel;
using autoplay::tapButton;

void finishRun() {
    auto& s = st();
    long frames = static_cast<long>(engine::Engine::instance().clock().frameCount()) - s.runStartFrame;
    ++s.runsDone;
    if (s.result.bWin) ++s.wins;
    s.totalFrames += frames;
    s.totalCoins += s.result.gotCoin;
    std::printf("autoplay: run %d stage %s %s coins %d frames %ld\n", s.runsDone, s.runStage.c_str(),
                s.result.bWin ? "won" : "lost", s.result.gotCoin, frames);
    std::fflush(stdout);
}

// Once a losing run holds coins: steers into the nearest standing pillar ahead, brushing its side so
// that the bullets pass it, or onto a spike, wall or board. False when nothing deadly is ahead.
bool seekDeath(GamePlayer* hero, engine::SceneObject* carrier, glm::vec3 h) {
    float bestDz = 1e9f, targetX = 0;
    auto consider = [&](engine::Component* c, float side) {
        engine::SceneObject* o = c->object();
        if (!o || !o->isAlive()) return;
        glm::vec3 p = carrier->inverseTransformPoint(o->position());
        float dz = h.z - p.z;
        if (dz < 0.5f || dz > 20 || dz >= bestDz) return;
        bestDz = dz;
        targetX = p.x + (p.x > 0 ? -side : side);
    };
    for (auto* c : found<GameObstacleHit>()) {
        if (c->hp() > 0) consider(c, 0.9f);
    }
    for (auto* c : found<GameObstacleJianCi>()) consider(c, 0);
    for (auto* c : found<GameObstacleWall>()) consider(c, 0);
    for (auto* c : found<GameObstacleBoard>()) consider(c, 0);
    if (bestDz > 1e8f) return false;
    if (std::abs(targetX - h.x) > 0.05f) hero->movePos(targetX / 1.2f);
    return true;
}

// Where a pillar sliding side to side at x with velocity vx is after t seconds (it turns at its bounds).
float slideTo(float x, float vx, float t) {
    const float lo = GamePropHorizontalMove::kMinX, span = GamePropHorizontalMove::kMaxX - lo;
    float u = std::fmod(x - lo + (vx > 0 ? 1.0f : -1.0f) * GamePropHorizontalMove::kSpeed * t, 2 * span);
    if (u < 0) u += 2 * span;
    return lo + (u <= span ? u : 2 * span - u);
}

// Updates the learnt damage rate (hit points lost by all pillars over each second) and road speed.
void learn(State& s, engine::SceneObject* carrier, const std::vector<GameObstacleHit*>& pillars) {
    float dt = static_cast<float>(engine::Engine::instance().clock().deltaTime());
    glm::vec3 at = carrier->position();
    if (dt > 0 && s.lastCarrier != glm::vec3(0)) {
        float v = glm::length(at - s.lastCarrier) / dt;
        if (v > 1 && v < 50) s.speed = s.speed * 0.9f + v * 0.1f;
    }
    s.lastCarrier = at;
    for (auto* c : pillars) {
        auto it = s.lastHp.find(c);
        if (it != s.lastHp.end() && c->hp() < it->second)
            s.damageWindow += static_cast<float>(it->second - c->hp());
        s.lastHp[c] = c->hp();
    }
    if (++s.windowFrames >= 60) {
        if (s.damageWindow > 0) s.dps = s.dps * 0.5f + s.damageWindow * 0.5f;
        s.damageWindow = 0;
        s.windowFrames = 0;
    }
}

// Scores the lanes of the road by what lies ahead of the hero (in the carrier's frame, -z forward):
// deadly things cost a lot, good gates and coins earn, bad gates cost; then drags to the best lane.
void steer() {
    auto players = engine::Scene::instance().findComponents<GamePlayer>();
    if (players.empty()) return;
    GamePlayer* hero = players.front();
    if (!hero->canRuning()) return;
    engine::SceneObject* heroObj = hero->object();
    engine::SceneObject* carrier = heroObj ? heroObj->parent() : nullptr;
    if (!carrier) return;
    glm::vec3 h = heroObj->localPosition();
    if (st().style == AutoPlayer::Style::Lose && hero->numCoin > 0 && seekDeath(hero, carrier, h)) return;
    constexpr int kLanes = 9;
    float lane[kLanes], score[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        lane[i] = -2.2f + 0.55f * i;
        score[i] = -std::abs(lane[i] - h.x) * 0.5f;
    }
    auto weighAt = [&](glm::vec3 p, float reach, float value, float farValue = 0, float near = 0) {
        float dz = h.z - p.z;               // the carrier runs towards its -z
        if (dz < -1.3f || dz > 18) return;  // until its back has passed the hero
        if (near > 0 && dz > near) value = farValue;
        for (int i = 0; i < kLanes; ++i) {
            if (std::abs(p.x - lane[i]) < reach) score[i] += value / (1 + std::max(0.0f, dz) * 0.25f);
        }
    };
    auto weigh = [&](engine::Component* c, float reach, float value, float farValue = 0, float near = 0) {
        engine::SceneObject* o = c->object();
        if (!o || !o->isAlive()) return;
        weighAt(carrier->inverseTransformPoint(o->position()), reach, value, farValue, near);
    };
    auto& s = st();
    auto pillars = found<GameObstacleHit>();
    learn(s, carrier, pillars);
    for (auto* c : pillars) {
        // A pillar the bullets can bring down before it is reached is a target to line up behind;
        // one they cannot is deadly within the hero's and its half widths.
        if (c->hp() <= 0 || !c->object()) continue;
        glm::vec3 p = carrier->inverseTransformPoint(c->object()->position());
        float secondsLeft = std::max(0.0f, (h.z - p.z - 1.0f) / s.speed);
        // A sliding pillar is deadly where it will be when reached.
        auto seen = s.lastX.find(c);
        float vx = seen == s.lastX.end() ? 0 : (p.x - seen->second) * 60.0f;
        s.lastX[c] = p.x;
        bool slides = std::abs(vx) > 0.3f;
        if (static_cast<float>(c->hp()) <= s.dps * secondsLeft * 0.8f) {
            weigh(c, 0.35f, 30);
        } else if (!slides) {
            weighAt(p, 1.08f, -60 - std::min(c->hp(), 200) * 0.2f);
        } else {
            // Over the whole contact, from its front reaching the hero to its back passing.
            for (float along : {-1.05f, 0.0f, 1.05f}) {
                glm::vec3 then = p;
                then.x = slideTo(p.x, vx, std::max(0.0f, (h.z - p.z + along) / s.speed));
                weighAt(then, 1.2f, (-60 - std::min(c->hp(), 200) * 0.2f) / 3);
            }
        }
    }
    for (auto* c : found<GameObstacleJianCi>()) weigh(c, c->bRotSelf ? 2.0f : 1.4f, -100);
    for (auto* c : found<GameObstacleWall>()) weigh(c, 1.2f, -100);
    // A board spins: it sweeps its whole length around its hub.
    for (auto* c : found<GameObstacleBoard>()) weigh(c, 2.0f, -100);
    for (auto* c : found<GamePropBubble>()) weigh(c, 1.1f, -60);
    for (auto* c : found<GamePropWaiter>()) weigh(c, 1.1f, -60);
    for (auto* c : found<GamePropWheel>()) weigh(c, 1.3f, -100);
    for (auto* c : found<GamePropBulletRate>()) {
        if (!c->hited()) weigh(c, 0.8f, c->bAdd ? 20 : -25);
    }
    for (auto* c : found<GamePropBulletRange>()) {
        if (!c->hited()) weigh(c, 0.8f, c->bAdd ? 15 : -25);
    }
    for (auto* c : found<GamePropBulletNum>()) {
        if (!c->hited()) weigh(c, 0.8f, c->addNum > 0 ? 25 : -25);
    }
    for (auto* c : found<GamePropBaseBulletNum>()) {
        if (!c->hited()) weigh(c, 0.8f, 20);
    }
    for (auto* c : found<GamePropCoin>()) {
        if (!c->hited()) weigh(c, 0.8f, 10);
    }
    int best = 0;
    for (int i = 1; i < kLanes; ++i) {
        if (score[i] > score[best]) best = i;
    }
    if (std::abs(lane[best] - h.x) > 0.05f) hero->movePos(lane[best] / 1.2f);
}

// The bonus stages: the same lane scoring over the bonus road. Pillars the volleys bring down in time
// are lined up behind, others and deadly walls are kept off; helping gates earn, reducing ones cost.
// The Lose style runs into the first deadly thing ahead instead.
void steerBonus() {
    auto heroes = engine::Scene::instance().findComponents<GamePlayerChallengeEasterEgg>();
    if (heroes.empty()) return;
    GamePlayerChallengeEasterEgg* hero = heroes.front();
    if (!hero->canRuning()) return;
    engine::SceneObject* heroObj = hero->object();
    engine::SceneObject* carrier = heroObj ? heroObj->parent() : nullptr;
    if (!carrier) return;
    glm::vec3 h = heroObj->localPosition();
    auto& s = st();
    auto ahead = [&](engine::SceneObject* o) {
        glm::vec3 p = carrier->inverseTransformPoint(o->position());
        return std::make_pair(p, h.z - p.z);
    };
    if (s.style == AutoPlayer::Style::Lose) {
        float bestDz = 1e9f, x = 0;
        for (auto* c : found<GameObstacleHitChallengeEasterEgg>()) {
            if (c->hp() <= 0 || !c->object() || !c->object()->activeInHierarchy()) continue;
            auto [p, dz] = ahead(c->object());
            if (dz > 0.5f && dz < bestDz) {
                bestDz = dz;
                x = p.x;
            }
        }
        if (bestDz < 1e8f && std::abs(x - h.x) > 0.05f) hero->movePos(x / 1.2f);
        return;
    }
    constexpr int kLanes = 9;
    float lane[kLanes], score[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        lane[i] = -2.2f + 0.55f * i;
        score[i] = -std::abs(lane[i] - h.x) * 0.5f;
    }
    auto weigh = [&](engine::SceneObject* o, float reach, float value) {
        if (!o || !o->isAlive() || !o->activeInHierarchy()) return;
        auto [p, dz] = ahead(o);
        if (dz < -1.3f || dz > 18) return;
        for (int i = 0; i < kLanes; ++i)
            if (std::abs(p.x - lane[i]) < reach) score[i] += value / (1 + std::max(0.0f, dz) * 0.25f);
    };
    for (auto* c : found<GameObstacleHitChallengeEasterEgg>()) {
        if (c->hp() <= 0 || !c->object()) continue;
        auto [p, dz] = ahead(c->object());
        float secondsLeft = std::max(0.0f, (dz - 1.0f) / s.speed);
        float volley = static_cast<float>(hero->bulletPower * std::max(1, hero->bulletNum));
        float dps = volley / std::max(0.05f, hero->getShootInterval());
        if (static_cast<float>(c->hp()) <= dps * secondsLeft * 0.6f)
            weigh(c->object(), 0.35f, 30);
        else
            weigh(c->object(), 1.08f, -60 - std::min(c->hp(), 200) * 0.2f);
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
    int best = 0;
    for (int i = 1; i < kLanes; ++i)
        if (score[i] > score[best]) best = i;
    if (std::abs(lane[best] - h.x) > 0.05f) hero->movePos(lane[best] / 1.2f);
}

void tickBonus(State& s) {
    // The bonus forms of the result screens end the stage when they close: close the win, take the loss.
    if (auto* win = openPanel<PanelChallengeWinGame>()) {
        if (tapButton(win->buttonClose)) s.cooldown = 30;
        return;
    }
    if (auto* lose = openPanel<PanelChallengeLoseGame>()) {
        if (tapButton(lose->buttonRetry)) s.cooldown = 30;
        return;
    }
    switch (s.phase) {
        case Phase::Menu:
        case Phase::WaitStage:
            break;  // the host enters the stage when the menu shows
        case Phase::Running:
            steerBonus();
            if (s.gotResult) {
                finishRun();
                s.phase = Phase::Result;
                s.cooldown = 30;
            }
            break;
        case Phase::Result:
            if (BonusStageHost::running() || !openPanel<PanelChallengeMain>()) break;
            if (s.runsDone >= s.runsWanted) {
                s.phase = Phase::Done;
                std::printf("autoplay: %d runs, %d won, %d coins, %ld frames\n", s.runsDone, s.wins, s.totalCoins,
                            s.totalFrames);
                std::fflush(stdout);
                engine::Engine::instance().requestQuit(0);
            } else {
                BonusStageHost::again();
                s.phase = Phase::WaitStage;
            }
            break;
        case Phase::Done:
            break;
    }
}

void tick() {
    auto& s = st();
    if (!s.active || s.phase == Phase::Done) return;
    // AUTOPLAY_TRACE=1 prints what the player waits for every 300 frames.
    if (getenv("AUTOPLAY_TRACE") && engine::Engine::instance().clock().frameCount() % 300 == 0) {
        std::printf("trace phase %d cooldown %d game %p win %p prize %p lose %p start %d\n", (int)s.phase,
                    s.cooldown, (void*)Director::findPanel<PanelGame>(),
                    (void*)Director::findPanel<PanelGetGold>(), (void*)Director::findPanel<PanelPrize>(),
                    (void*)Director::findPanel<PanelLoseGame>(), mgrGame::bStart);
        if (auto* g = Director::findPanel<PanelGame>())
            std::printf("  game loaded %d prefab %d begin %d\n", g->isLoaded(), g->bPrefabLoaded,
                        g->bShowBegin);
    }
    if (s.cooldown > 0) {
        --s.cooldown;
        return;
    }
    if (s.bonusStage > 0) {
        tickBonus(s);
        return;
    }
    // The tutorial: press what it points at (the power button), else tap it away.
    if (auto* guide = openPanel<PanelGuide>()) {
        PanelGame* game = Director::findPanel<PanelGame>();
        bool power = mgrGuide::curExecutingGuideId == std::string(PanelGame::kGuidePower);
        if (power && game) {
            if (tapButton(game->buttonPowerUpgrade)) s.cooldown = 30;
            return;
        }
        engine::ui::Node* taps[] = {guide->graphMask, guide->graphClick, guide->graphShow, guide->graphHand};
        for (engine::ui::Node* n : taps) {
            if (tapButton(n)) {
                s.cooldown = 30;
                break;
            }
        }
        return;
    }
    // Offers and dialogs that come before a start are accepted or dismissed.
    if (auto* start = openPanel<PanelStartTarget>()) {
        if (tapButton(start->buttonOk)) s.cooldown = 30;
        return;
    }
    if (auto* p = openPanel<PanelSuperGun>()) {
        if (tapButton(p->buttonClose)) s.cooldown = 30;
        return;
    }
    if (auto* p = openPanel<PanelEnergyInfinite>()) {
        // Out of energy: the video for unlimited energy, once; otherwise no thanks.
        bool outOfEnergy = mItem::Inst && mItem::Inst->getItemAmount("3") < 2 && !mgrGame::bEnergyInfinite;
        if (outOfEnergy && !s.askedForEnergy && tapButton(p->buttonAd)) {
            s.askedForEnergy = true;
            s.cooldown = 60;
        } else if (tapButton(p->buttonClose)) {
            s.askedForEnergy = false;
            s.cooldown = 30;
        }
        return;
    }
    if (auto* p = openPanel<PanelAdGetCoin>()) {
        if (tapButton(p->buttonClose)) s.cooldown = 30;
        return;
    }
    switch (s.phase) {
        case Phase::Menu:
            if (auto* menu = openPanel<PanelMain>()) {
                if (tapButton(menu->buttonNormalMode)) {
                    s.phase = Phase::WaitStage;
                    s.cooldown = 30;
                }
            } else if (openPanel<PanelGame>()) {
                s.phase = Phase::WaitStage;
            }
            break;
        case Phase::WaitStage:
            if (auto* g = openPanel<PanelGame>()) {
                // The run starts on "GAME_START" (a tap here, or an offer that starts it).
                if (g->bPrefabLoaded && g->bShowBegin && !mgrGame::bStart && tapButton(g->nodeTouchArea)) {
                    s.cooldown = 10;
                }
            }
            break;
        case Phase::Running:
            steer();
            if (s.gotResult) {
                finishRun();
                s.phase = Phase::Result;
                s.cooldown = 60;
            }
            break;
        case Phase::Result:
            if (auto* lose = openPanel<PanelLoseGame>()) {
                if (tapButton(lose->buttonRetry)) s.cooldown = 30;
            } else if (auto* prize = openPanel<PanelPrize>()) {
                for (int i = 0; i < PanelPrize::kBoxes && prize->freeCount > 0; ++i)
                    tapButton(prize->buttonPrize[i]);
                if (tapButton(prize->buttonOk)) s.cooldown = 30;
            } else if (auto* win = openPanel<PanelGetGold>()) {
                if (tapButton(win->buttonClose)) s.cooldown = 30;
            } else if (auto* bullet = openPanel<PanelGetLeiFu>()) {
                if (tapButton(bullet->buttonClose)) s.cooldown = 30;
            } else if (s.runsDone >= s.runsWanted) {
                s.phase = Phase::Done;
                std::printf("autoplay: %d runs, %d won, %d coins, %ld frames\n", s.runsDone, s.wins,
                            s.totalCoins, s.totalFrames);
                std::fflush(stdout);
                engine::Engine::instance().requestQuit(0);
            } else if (openPanel<PanelGame>()) {
                s.phase = Phase::WaitStage;
            }
            break;
        case Phase::Done:
            break;
    }
}
}  // namespace

bool AutoPlayer::parseMode(const std::string& word, Mode& out) {
    if (word == "normal") out = Mode::Normal;
    else if (word == "challenge") out = Mode::Challenge;
    else if (word == "arena") out = Mode::Arena;
    else return false;
    return true;
}

namespace {
bool challengeMode = false;
bool arenaMode = false;
void challengeTick() { autoplay::ChallengePlayer::tick(); }
}  // namespace

void AutoPlayer::start(int runs, Style style, Mode mode, int bonusStage) {
    arenaMode = mode == Mode::Arena;
    challengeMode = mode == Mode::Challenge;
    if (arenaMode) {
        ArenaAutoPlayer::start(runs);
        return;
    }
    if (challengeMode) {
        autoplay::ChallengePlayer::start(runs, style == Style::Lose);
        engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, challengeTick, 100);
        return;
    }
    auto& s = st();
    s = State();
    s.style = style;
    s.bonusStage = bonusStage;
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_EASTER_EGG_GAME_START, [](const std::any&) {
        auto& st2 = st();
        if (st2.phase == Phase::Done || st2.bonusStage <= 0) return;
        st2.phase = Phase::Running;
        st2.gotResult = false;
        st2.runStage = "bonus" + mgrChallengeEasterEggGame::curStageId;
        st2.runStartFrame = static_cast<long>(engine::Engine::instance().clock().frameCount());
        ++autoplay::runGeneration;
    });
    KVEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_EASTER_EGG_GAME_OVER, [](const std::any& data) {
        auto& st2 = st();
        if (st2.phase != Phase::Running || st2.bonusStage <= 0) return;
        if (const GameEndData* d = eventData<GameEndData>(data)) {
            st2.result = *d;
            st2.gotResult = true;
        }
    });
    s.runsWanted = runs < 1 ? 1 : runs;
    s.active = true;
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START, [](const std::any&) {
        auto& st2 = st();
        if (st2.phase == Phase::Done) return;
        st2.phase = Phase::Running;
        st2.gotResult = false;
        st2.runStage = mgrGame::curStageId;
        st2.runStartFrame = static_cast<long>(engine::Engine::instance().clock().frameCount());
        st2.lastHp.clear();
        st2.lastX.clear();
        ++autoplay::runGeneration;
        st2.lastCarrier = glm::vec3(0);
    });
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_OVER, [](const std::any& data) {
        auto& st2 = st();
        if (st2.phase != Phase::Running) return;
        if (const GameEndData* d = eventData<GameEndData>(data)) {
            st2.result = *d;
            st2.gotResult = true;
        }
    });
    engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, tick, 100);
}

bool AutoPlayer::finished() {
    if (arenaMode) return ArenaAutoPlayer::finished();
    return challengeMode ? autoplay::ChallengePlayer::finished() : st().phase == Phase::Done;
}
int AutoPlayer::wins() {
    if (arenaMode) return 0;
    return challengeMode ? autoplay::ChallengePlayer::wins() : st().wins;
}
int AutoPlayer::runsDone() {
    if (arenaMode) return ArenaAutoPlayer::runsDone();
    return challengeMode ? autoplay::ChallengePlayer::runsDone() : st().runsDone;
}
