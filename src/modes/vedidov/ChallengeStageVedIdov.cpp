/*
 * Drives the arena's spawning from bus events and one looping timer. The start event leads to
 * begin, and from then on genTrap either spawns the next row of the current group, moves to a new
 * group, or hands over to genBoss. bShowBoss is the switch between the two phases: while it is set
 * the timer's ticks spawn nothing, and it is cleared when the boss is beaten, can't be created, or
 * is removed by a revive. Progress through groups and bosses lives in the static state of
 * mgrChallengeVedIdovGame, which the balls and bosses change too.
 */
#include "modes/vedidov/ChallengeStageVedIdov.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunUtil.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "framework/core/BASE_MSG.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using engine::SceneObject;
using M = mgrChallengeVedIdovGame;

namespace {
// Item id: a held one is spent on a weapon carrier, which then keeps its hit points from the band
// instead of risking the raise to maxHp.
constexpr const char* LOW_HP_CARRIERS = "51";

// Moves obj's local z to `to` in `seconds`, linear; then runs done while obj exists.
void rollTo(SceneObject* obj, float to, float seconds, std::function<void(SceneObject*)> done) {
    engine::WeakRef<SceneObject> ref(obj);
    auto t = engine::SceneTweens::localMoveAxis(obj, 2, to, seconds);
    t->setEase(engine::Ease::Linear);
    t->onComplete([ref, done]() {
        if (SceneObject* o = ref.get()) done(o);
    });
}
}  // namespace

void ChallengeStageVedIdov::start() {
    using Bus = KVEventDispatcher;
    // The event comes from bossCycleStep, after a beaten boss and also after one that could not be
    // created; either way rows resume with the next tick.
    Bus::RegisterEvent(BASE_MSG::MSG_DEFEAT_MAO_SHAN_BOSS_CHALLENGE, this, [this](const std::any&) {
        bShowBoss = false;
    });
    Bus::RegisterEvent(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE, this, [this](const std::any&) {
        if (SceneObject* w = selectWayHolder.get()) {
            // The roll is stopped as well as hidden, so its completion callback has nothing left
            // to do.
            engine::Tweens::kill(w);
            w->setActive(false);
        }
    });
    Bus::RegisterEvent(MSG::GAME_START_CHALLENGE, this, [this](const std::any&) { begin(); });
    Bus::RegisterEvent(BASE_MSG::MSG_MAO_SHAN_OBSTACLE_ITEM_DEAD_CHALLENGE, this, [this](const std::any& d) {
        // any_cast gives null unless the event carries exactly this pointer type, so the sender
        // must pass the ball itself and not a base pointer.
        auto* const* ball = std::any_cast<GameObstacleHitChallengeVedIdov*>(&d);
        if (!ball || !*ball) return;
        SceneObject* o = (*ball)->object();
        std::erase_if(trapBallList, [o](const auto& r) { return !r || r.get() == o; });
    });
    Bus::RegisterEvent(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE, this, [this](const std::any&) { pauseMotions(true); });
    Bus::RegisterEvent(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE, this, [this](const std::any&) { pauseMotions(false); });
    Bus::RegisterEvent(BASE_MSG::MSG_REVIVE_CHALLENGE, this, [this](const std::any&) { clearEscapedBoss(); });
}

void ChallengeStageVedIdov::onDestroy() {
    // The handlers capture this, so they have to go before the component does.
    KVEventDispatcher::RemoveEvent(this);
    if (rowTimer_) rowTimer_->stop();
}

void ChallengeStageVedIdov::begin() {
    // The timer doubles as the started flag, so begin must not leave it empty after a successful
    // start.
    if (rowTimer_) return;  // one start per run
    selectWayMove();
    drawGroup();
    genTrap();
    rowTimer_ = Timer::callLoop(kRowSeconds, [this]() {
        // A skipped tick loses time but no row: the row counter stands still, and the same row
        // comes up at the next free tick.
        if (!bShowBoss && !M::bPause) genTrap();
    }, object());
}

void ChallengeStageVedIdov::selectWayMove() {
    SceneObject* w = selectWayHolder.get();
    if (!w) return;
    rollTo(w, kLaneEnd, kWaySeconds, [](SceneObject* o) { o->setActive(false); });
}

// The new id and the counter reset belong together; without the reset the new group would begin in
// the middle of its rows. The same id may be drawn twice running.
void ChallengeStageVedIdov::drawGroup() {
    curSmallGroupId = Tools::random(1, maxGroupId);
    M::curGroupGenedTrapRows = 0;
}

// Before the first boss, with both scores 0, low is 1, maxHp 100 and d 99, so k = 0 gives 1 to 10
// and k = 4 gives 71 to 100. With scores 10 and then 20, low is 100 and maxHp 200, so k = 1 gives
// 110 to 130.
ChallengeStageVedIdov::Band ChallengeStageVedIdov::band(int k) const {
    Band b;
    b.maxHp = M::curBossScore > 0 ? 10 * M::curBossScore : 100;
    b.low = std::max(1, 10 * M::lastBossScore);
    b.d = static_cast<float>(b.maxHp - b.low);
    size_t i = static_cast<size_t>(std::clamp(k, 0, static_cast<int>(hpDivideMinList.size()) - 1));
    b.lo = b.low + static_cast<int>(std::floor(hpDivideMinList[i] * b.d));
    b.hi = b.low + static_cast<int>(std::floor(hpDivideMaxList[i] * b.d));
    return b;
}

void ChallengeStageVedIdov::genTrap() {
    std::string group = std::to_string(curSmallGroupId);
    // Table rows count from 1 and the counter from 0. A failed lookup is how the end of a group is
    // recognised.
    if (const auto* row = db::get_challenge_mao_shan_trap_config_db(group, M::curGroupGenedTrapRows + 1)) {
        spawnRow(row->trapConfigArr);
        return;
    }
    M::genedTotalGroupCount += 1;
    M::curStageGenedSmallGroupCount += 1;
    if (M::curStageGenedSmallGroupCount == static_cast<int>(hpDivideMinList.size())) {
        // Set before genBoss, because its failure path sends the event that clears the flag. The
        // group is drawn here so that the rows after the boss start on a fresh one.
        bShowBoss = true;
        M::curStageGenedSmallGroupCount = 0;
        drawGroup();
        genBoss();
        return;
    }
    drawGroup();
    // A group with no row there ends at the next tick: no second draw in this call.
    if (const auto* row = db::get_challenge_mao_shan_trap_config_db(std::to_string(curSmallGroupId), 1))
        spawnRow(row->trapConfigArr);
}

// A lane value of 0 leaves the lane empty and 2 asks for a ball from the bottom tenth of the
// range; other values take the group's band.
void ChallengeStageVedIdov::spawnRow(const std::vector<int>& lanes) {
    Band b = band(M::curStageGenedSmallGroupCount);
    size_t n = lanes.size();
    if (n == 0) {
        // An empty row still counts, so the group moves on.
        M::genedTotalTrapRows += 1;
        M::curGroupGenedTrapRows += 1;
        return;
    }
    if (n > trapHolderList.size())
        engine::Log::error("ChallengeStageVedIdov: a trap row of " + std::to_string(n) + " lanes on " +
                           std::to_string(trapHolderList.size()) + " lane holders");
    SceneObject* tpl = trapBallTemplate.get();
    for (size_t i = 0; i < n; ++i) {
        // Counted ahead of the skips below, so a row whose last lane is empty still advances the
        // group, and by one.
        if (i == n - 1) {
            M::genedTotalTrapRows += 1;
            M::curGroupGenedTrapRows += 1;
        }
        if (lanes[i] == 0) continue;
        SceneObject* holder = i < trapHolderList.size() ? trapHolderList[i].get() : nullptr;
        if (!holder || !tpl) continue;
        SceneObject* obj = engine::Prefab::clone(*tpl, holder);
        if (!obj) continue;
        auto* ball = obj->getComponent<GameObstacleHitChallengeVedIdov>();
        if (!ball) {
            obj->destroyImmediate();
            continue;
        }
        // Centres the ball on its lane holder but keeps the height set in the template.
        obj->setLocalPosition(glm::vec3(0, tpl->localPosition().y, 0));
        obj->setActive(true);
        ball->setHp(Tools::random(b.lo, b.hi));
        ball->bWeapon = false;
        M::totalGenedTrapBall += 1;
        bool carrier = false;
        // Every 35th ball settles the carrier count. If a carrier came at ball 12, balls 13 to 34
        // can't be one, ball 35 resets the count without carrying, and ball 36 may carry again. If
        // none has come by ball 70, that ball carries.
        if (M::totalGenedTrapBall % 35 == 0) {
            if (M::weaponShowCount <= 0)
                carrier = true;
            else
                M::weaponShowCount = 0;
        } else {
            bool chance = Tools::randomEnable(5);
            carrier = chance && M::weaponShowCount <= 0;
        }
        if (carrier) {
            ball->bWeapon = true;
            M::weaponShowCount += 1;
            if (mItem::Inst && mItem::Inst->getItemAmount(LOW_HP_CARRIERS) > 0) {
                mItem::Inst->subItem(LOW_HP_CARRIERS, 1, -1);
            } else if (Tools::randomEnable(90)) {
                ball->setHp(b.maxHp);
            }
        }
        // With low 100 and d 100 this draws from 100 to 110. A carrier in such a lane keeps the
        // hit points chosen above.
        if (lanes[i] == 2 && !carrier)
            ball->setHp(Tools::random(b.low + static_cast<int>(std::floor(0.0f * b.d)),
                                      b.low + static_cast<int>(std::floor(0.1f * b.d))));
        trapBallList.emplace_back(obj);
        rollTo(obj, kLaneEnd, kBallSeconds, [this](SceneObject* o) { onBallEnd(o); });
    }
}

// Reached when a ball rolls the whole lane undefeated: it goes without points or reward. A killed
// ball doesn't get here, since its die() kills the roll.
void ChallengeStageVedIdov::onBallEnd(SceneObject* ball) {
    std::erase_if(trapBallList, [ball](const auto& r) { return !r || r.get() == ball; });
    ball->setActive(false);
    ball->destroy();
}

void ChallengeStageVedIdov::genBoss() {
    // The first boss needs a score before its hit points are computed; later ones get theirs when
    // the previous boss's cycle step runs.
    if (M::bossCount == 0) M::changeBossScore();
    M::bossCount += 1;
    bBossEscaped = false;
    const auto* row = db::get_challenge_mao_shan_boss_db(std::to_string(M::bossIdx + 1));
    if (!row) {
        // No boss to send: the cycle goes on as if it had been beaten, unrewarded.
        engine::Log::error("ChallengeStageVedIdov: no boss row " + std::to_string(M::bossIdx + 1));
        GameObstacleHitChallengeVedIdov::bossCycleStep();
        return;
    }
    engine::WeakRef<ChallengeStageVedIdov> self(this);
    // A score of 20 gives 300 hit points, against a trap maximum of 200. The value is fixed here,
    // before loading, and travels with the callbacks.
    int hp = 15 * M::curBossScore;
    RunAssets::loadTemplate(row->prefab, 20, object(), [self, hp](RunAssets::TemplatePtr tpl) {
        ChallengeStageVedIdov* me = self.get();
        if (!me) return;
        SceneObject* obj = tpl ? RunAssets::instantiate(tpl, me->bossHolder.get()) : nullptr;
        auto* b = obj ? obj->getComponent<GameObstacleHitChallengeVedIdov>() : nullptr;
        if (!b) {
            if (obj) obj->destroyImmediate();
            engine::Log::error("ChallengeStageVedIdov: the boss template did not load");
            GameObstacleHitChallengeVedIdov::bossCycleStep();
            return;
        }
        b->bBoss = true;
        b->setHp(hp);
        // Recorded while still hidden, so that a pause can find the boss from its creation on.
        me->boss = engine::WeakRef<GameObstacleHitChallengeVedIdov>(b);
        b->bossPlayMoveAni();
        obj->setActive(false);
        engine::WeakRef<SceneObject> ref(obj);
        Timer::callLater(kBossHideSeconds, [self, ref, hp]() {
            ChallengeStageVedIdov* me2 = self.get();
            SceneObject* o = ref.get();
            if (!me2 || !o) return;
            o->setActive(true);
            if (auto* bb = o->getComponent<GameObstacleHitChallengeVedIdov>()) {
                bb->refreshText();
                bb->bossPlayMoveAni();
            }
            KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_MAO_SHAN_GEN_BOSS_CHALLENGE, hp);
            // Beating the boss kills this tween, so the callback means that the boss reached the
            // end alive.
            rollTo(o, kLaneEnd, kBallSeconds, [self](SceneObject*) {
                if (ChallengeStageVedIdov* me3 = self.get()) me3->onBossEscaped();
            });
        }, me->object());
    });
}

void ChallengeStageVedIdov::onBossEscaped() {
    // Set before the hero dies, so that a later revive can tell this ending from an ordinary
    // death.
    bBossEscaped = true;
    // The run ends through the hero: one result, and none when one is out already.
    SceneObject* heroObj = engine::Scene::instance().find("player");
    auto* hero = heroObj ? heroObj->getComponent<GamePlayerChallengeVedIdov>() : nullptr;
    if (hero) {
        hero->doDead(false);
    } else {
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, 0, false});
    }
}

void ChallengeStageVedIdov::clearEscapedBoss() {
    // After an ordinary death the flag is off, and a boss in play stays where it is.
    if (!bBossEscaped) return;
    bBossEscaped = false;
    // A revive after a boss got through: that boss goes, unrewarded, and the rows come back.
    if (GameObstacleHitChallengeVedIdov* b = boss.get()) b->object()->destroy();
    boss = {};
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_MAO_SHAN_BOSS_HP_CHANGE_CHALLENGE, 0);
    const auto* map = db::get_challenge_mao_shan_boss_db_map();
    int rows = map ? static_cast<int>(map->size()) : 0;
    // The same advance as bossCycleStep, without its defeat and resume events; that is why
    // bShowBoss is cleared directly below. With 3 rows, index 2 wraps to 0.
    M::bossIdx += 1;
    if (M::bossIdx >= rows) M::bossIdx = 0;
    M::changeBossScore();
    bShowBoss = false;
}

// Stops the tweens but not the row timer, which checks bPause by itself.
void ChallengeStageVedIdov::pauseMotions(bool pause) {
    auto apply = [pause](SceneObject* o) {
        if (!o) return;
        if (pause)
            engine::Tweens::pause(o);
        else
            engine::Tweens::play(o);
    };
    for (auto& r : trapBallList) apply(r.get());
    apply(selectWayHolder.get());
    // The boss freezes with the balls.
    if (GameObstacleHitChallengeVedIdov* b = boss.get()) apply(b->object());
}
