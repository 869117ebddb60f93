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

#include "app/AutoPlayerBonus.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "engine/core/Engine.h"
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
#include "modes/shared/GameEndData.h"
#include "modes/shared/StageContent.h"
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
    autoplay::RunTally tally;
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
    s.tally.add("normal", s.runStage, s.result.bWin, s.result.gotCoin, frames);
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
    // The carrier runs towards its -z; things count until their back has passed the hero.
    autoplay::Lanes lanes(h);
    auto weighAt = [&](glm::vec3 p, float reach, float value) { lanes.weigh(p, reach, value); };
    auto weigh = [&](engine::Component* c, float reach, float value) {
        engine::SceneObject* o = c->object();
        if (!o || !o->isAlive()) return;
        weighAt(carrier->inverseTransformPoint(o->position()), reach, value);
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
    lanes.steer(hero);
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
            } else if (s.tally.runs >= s.runsWanted) {
                s.phase = Phase::Done;
                s.tally.summary();
                autoplay::modeDone();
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
    static const std::pair<const char*, Mode> kWords[] = {{"normal", Mode::Normal}, {"challenge", Mode::Challenge},
                                                           {"arena", Mode::Arena},   {"bonus", Mode::Bonus},
                                                           {"all", Mode::All}};
    for (const auto& [name, mode] : kWords) {
        if (word == name) {
            out = mode;
            return true;
        }
    }
    return false;
}

const char* AutoPlayer::modeName(Mode mode) {
    switch (mode) {
        case Mode::Normal: return "normal";
        case Mode::Challenge: return "challenge";
        case Mode::Arena: return "arena";
        case Mode::Bonus: return "bonus";
        case Mode::All: return "all";
    }
    return "?";
}

std::vector<AutoPlayer::Leg> AutoPlayer::allModes(int runs) {
    auto n = [runs](int byDefault) { return runs > 0 ? runs : byDefault; };
    // The bonus entries come three to a cycle's start: stages 2, 1 and 1002 on a fresh record.
    return {{Mode::Normal, n(3)}, {Mode::Challenge, n(2)}, {Mode::Arena, n(1)}, {Mode::Bonus, n(3)}};
}

namespace {

// The road: one mode after another, back to the main menu between two.
struct Road {
    std::vector<AutoPlayer::Leg> legs;
    size_t at = 0;
    bool toMenu = false;  // the leg is over: on the way back to the main menu
    bool done = false;
    int cooldown = 0;
    AutoPlayer::Style style = AutoPlayer::Style::Win;
    int debugStage = 0;
    int runs = 0, wins = 0;
    std::string summary;
    bool hooked = false;
    bool refused = false;  // the game refused the leg's stage: no more taps, back to the main menu
};
Road& road() {
    static Road r;
    return r;
}

void startNormal(int runs, AutoPlayer::Style style) {
    static bool registered = false;
    auto& s = st();
    s = State();
    s.style = style;
    s.runsWanted = runs < 1 ? 1 : runs;
    s.active = true;
    if (registered) return;
    registered = true;
    KVEventDispatcher::RegisterCommonEvent(MSG::GAME_START, [](const std::any&) {
        auto& st2 = st();
        if (!st2.active || st2.phase == Phase::Done) return;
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
}

AutoPlayer::Mode legMode() {
    const Road& r = road();
    return r.at < r.legs.size() ? r.legs[r.at].mode : AutoPlayer::Mode::Normal;
}

int legRuns() {
    switch (legMode()) {
        case AutoPlayer::Mode::Challenge: return autoplay::ChallengePlayer::runsDone();
        case AutoPlayer::Mode::Arena: return ArenaAutoPlayer::runsDone();
        case AutoPlayer::Mode::Bonus: return autoplay::BonusPlayer::runsDone();
        default: return st().tally.runs;
    }
}
int legWins() {
    switch (legMode()) {
        case AutoPlayer::Mode::Challenge: return autoplay::ChallengePlayer::wins();
        case AutoPlayer::Mode::Arena: return 0;  // an arena run ends only by a loss
        case AutoPlayer::Mode::Bonus: return autoplay::BonusPlayer::wins();
        default: return st().tally.wins;
    }
}

void startLeg() {
    Road& r = road();
    const AutoPlayer::Leg& leg = r.legs[r.at];
    bool lose = r.style == AutoPlayer::Style::Lose;
    switch (leg.mode) {
        case AutoPlayer::Mode::Challenge: autoplay::ChallengePlayer::start(leg.runs, lose); break;
        case AutoPlayer::Mode::Arena: ArenaAutoPlayer::start(leg.runs); break;
        case AutoPlayer::Mode::Bonus: autoplay::BonusPlayer::start(leg.runs, lose, r.debugStage); break;
        default: startNormal(leg.runs, r.style); break;
    }
}

// Between two legs: the result screens closed, then the lobby's or the game screen's way back to the
// main menu; the menu starts the next leg.
void tickRoad() {
    Road& r = road();
    if (r.done || !r.toMenu) return;
    if (r.cooldown > 0) {
        --r.cooldown;
        return;
    }
    if (auto* menu = openPanel<PanelMain>(); menu && !Director::isWaiting()) {
        r.toMenu = false;
        if (r.refused) {
            r.refused = false;
            std::printf("autoplay: back at the main menu\n");
            std::fflush(stdout);
            if (r.at + 1 >= r.legs.size()) {
                r.done = true;
                engine::Engine::instance().requestQuit(0);
                return;
            }
        }
        ++r.at;
        startLeg();
        return;
    }
    if (auto* win = openPanel<PanelChallengeWinGame>()) {
        if (tapButton(win->buttonClose)) r.cooldown = 30;
    } else if (auto* lose = openPanel<PanelChallengeLoseGame>()) {
        if (tapButton(lose->buttonRetry)) r.cooldown = 30;
    } else if (auto* lobby = openPanel<PanelChallengeMain>()) {
        if (lobby->bPrefabLoaded && lobby->loadingStageId.empty() && !Director::isWaiting() &&
            tapButton(lobby->buttonBackMain))
            r.cooldown = 30;
    } else if (auto* game = openPanel<PanelGame>()) {
        if (game->bPrefabLoaded && !mgrGame::bStart && tapButton(game->buttonBackMain)) r.cooldown = 30;
    }
}

void tickAll() {
    if (!road().refused) {
        tick();
        autoplay::ChallengePlayer::tick();
        autoplay::BonusPlayer::tick();
    }
    tickRoad();
}

// A refused stage ends the leg without a run: the road goes back to the main menu, then on.
void onRefused(const std::any& data) {
    Road& r = road();
    if (r.done || r.refused) return;
    const std::string* why = std::any_cast<std::string>(&data);
    std::printf("autoplay: %s refused: %s\n", AutoPlayer::modeName(legMode()), why ? why->c_str() : "");
    std::fflush(stdout);
    r.refused = true;
    r.toMenu = true;
    r.cooldown = 30;
}

}  // namespace

void autoplay::modeDone() {
    Road& r = road();
    if (r.done || r.toMenu) return;
    r.runs += legRuns();
    r.wins += legWins();
    if (!r.summary.empty()) r.summary += ", ";
    r.summary += std::string(AutoPlayer::modeName(legMode())) + " " + std::to_string(legRuns()) + " runs " +
                 std::to_string(legWins()) + " won";
    if (r.at + 1 < r.legs.size()) {
        r.toMenu = true;
        r.cooldown = 30;
        return;
    }
    r.done = true;
    if (r.legs.size() > 1) {
        std::printf("autoplay: all modes: %s\n", r.summary.c_str());
        std::fflush(stdout);
    }
    engine::Engine::instance().requestQuit(0);
}

void AutoPlayer::startRoad(const std::vector<Leg>& legs, Style style, int bonusStage) {
    Road& r = road();
    bool hooked = r.hooked;
    r = Road();
    r.legs = legs.empty() ? std::vector<Leg>{{Mode::Normal, 1}} : legs;
    r.style = style;
    r.debugStage = bonusStage;
    r.hooked = true;
    if (!hooked) {
        engine::Engine::instance().addHook(engine::FramePhase::LateUpdate, tickAll, 100);
        KVEventDispatcher::RegisterCommonEvent(StageContent::GAME_REFUSED, onRefused);
    }
    startLeg();
}

void AutoPlayer::start(int runs, Style style, Mode mode, int bonusStage) {
    // A bonus stage to play is the bonus player's, whatever the mode.
    if (bonusStage > 0) mode = Mode::Bonus;
    if (mode == Mode::All) {
        startRoad(allModes(runs), style);
        return;
    }
    startRoad({{mode, runs}}, style, bonusStage);
}

bool AutoPlayer::finished() { return road().done; }
int AutoPlayer::wins() { return road().wins + (road().done ? 0 : legWins()); }
int AutoPlayer::runsDone() { return road().runs + (road().done ? 0 : legRuns()); }
