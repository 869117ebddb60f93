/*
 * Plays the duel as a chain of tween sequences. After start has prepared the scene, runToMyPos
 * walks the hero in, sends GAME_END_PK and calls playEndCoin; that stacks the coins, raises the
 * camera and calls finish, which moves the winner and sends GAME_OVER. The wall numbers and the
 * coin template are loaded three seconds after start, and blocks appear only if that template has
 * arrived before the stacking. Delayed steps reach their objects through weak references and skip
 * what is gone.
 */
#include "modes/normal/GameEnd.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Sequence.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/shared/GameEndData.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameFont.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;
using engine::SceneTweens;

namespace {

constexpr int kPriority = 20;

template <class T>
std::shared_ptr<T> linear(std::shared_ptr<T> t) {
    t->setEase(engine::Ease::Linear);
    return t;
}

// A turn about the up axis that points +z from `from` towards `to`.
glm::quat facing(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    // Two points above the same spot on the ground give no direction, so the result is no turn at
    // all.
    if (d.x * d.x + d.z * d.z < 1e-8f) return glm::quat(1, 0, 0, 0);
    // With x before z the angle is measured from +z: a target straight along +x gives 90 degrees.
    return glm::angleAxis(std::atan2(d.x, d.z), glm::vec3(0, 1, 0));
}

void show(SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

const db::stage_db* GameEnd::stageRow() const { return db::get_stage_db(mgrGame::curStageId); }

int GameEnd::blockCount(int coins, int cellWorth) {
    if (coins <= 0 || cellWorth <= 0) return 0;
    // Coins over cellWorth is the height in wall cells. 100 coins at 10 a cell are 10 cells or
    // 8.98 units, which takes 65 blocks of 0.14.
    double n = std::ceil(double(kCellHeight) / cellWorth * coins / double(kBlockHeight));
    // Past the top of the wall a stack shows nothing more; this bounds the blocks and the time.
    double top = std::ceil(double(kCellHeight) * kWallCount / double(kBlockHeight));
    // The wall is 43.104 units high, so a stack ends at 308 blocks, or 4.62 seconds at 0.015 each.
    // Taking the minimum before the cast also keeps a huge count within int.
    return static_cast<int>(std::min(n, top));
}

void GameEnd::start() {
    const db::stage_db* s = stageRow();
    // The scene plays on without a row: the name is blank, the wall numbers are 0 and the enemy
    // counts 0 coins.
    if (!s) engine::Log::warn("GameEnd: no stage_db row " + mgrGame::curStageId);
    show(myPerson.get(), false);
    show(particleEnemyCoin.get(), false);
    show(particleMyCoin.get(), false);
    if (engine::TextMesh* t = enemyName.get()) {
        const db::end_name_db* n = s ? db::get_end_name_db(s->enemyNameId) : nullptr;
        t->text = n ? n->name : "";
    }
    engine::WeakRef<GameEnd> self(this);
    Timer::callLater(
        3,
        [self]() {
            GameEnd* e = self.get();
            if (!e) return;
            // The load may finish after this component is gone, so the callback checks the weak
            // reference again.
            RunAssets::loadTemplate(FONT_KEY, kPriority, e, [self](RunAssets::TemplatePtr t) {
                if (GameEnd* g = self.get()) g->buildWall(t);
            });
            RunAssets::loadTemplate(COIN_KEY, kPriority, e, [self](RunAssets::TemplatePtr t) {
                if (GameEnd* g = self.get()) g->perfabCoin = std::move(t);
            });
        },
        object());
}

void GameEnd::buildWall(const RunAssets::TemplatePtr& font) {
    SceneObject* wall = highWall.get();
    if (!wall || !font) return;
    const db::stage_db* s = stageRow();
    int worth = s ? s->endCellWorth : 0;
    for (int k = 0; k < kWallCount; ++k) {
        SceneObject* o = RunAssets::instantiate(font, wall);
        if (!o) return;
        o->setLocalScale(glm::vec3(0.9f));
        o->setLocalPosition(glm::vec3(0, 0.775f + kCellHeight * k, 0.05f));
        if (GameFont* f = o->getComponentInChildren<GameFont>(true)) {
            f->bUseText = false;
            // A cell shows the coins needed to fill the wall up to and including it: with a worth
            // of 10 the numbers run from 10 to 480.
            f->setNum(worth * (k + 1));
        }
    }
}

void GameEnd::refreshGunsActive(int bulletPower) {
    const db::stage_db* s = stageRow();
    const db::gun_db* g = s ? db::get_gun_db(s->gunDbId) : nullptr;
    if (!g) {
        engine::Log::warn("GameEnd: no gun_db row for stage " + mgrGame::curStageId);
        return;
    }
    // The look depends on the power gained over the base. With levels 10 and 20, a gain of 9 shows
    // the first gun, 10 the second and 20 the third.
    int gain = bulletPower - NormalRun::basePower();
    bool on[3] = {gain < g->gunLevel1, gain >= g->gunLevel1 && gain < g->gunLevel2, gain >= g->gunLevel2};
    for (size_t i = 0; i < guns.size() && i < 3; ++i) show(guns[i].get(), on[i]);
}

void GameEnd::runToMyPos(int myCoinNum) {
    SceneObject* me = myPerson.get();
    if (!me) return;
    show(me, true);
    RunUtil::playAnim(me, "move", 0.1f);
    auto seq = engine::Tweens::sequence();
    seq->setTarget(this);
    SceneObject* route = routeNode.get();
    int points = route ? route->childCount() : 0;
    // Without route points the hero stays where it is and the sequence begins with the idle
    // animation.
    if (points > 0) {
        me->setPosition(route->child(0)->position());
        me->setRotation(route->child(0)->rotation());
        glm::vec3 at = route->child(0)->position();
        for (int i = 1; i < points; ++i) {
            glm::vec3 to = route->child(i)->position();
            // The time comes from the distance, so the pace is the same on long and short legs: 6
            // units take 2 seconds. The whole route is planned before the hero moves, which is why
            // the start of a leg is kept in "at" and not read from the hero.
            seq->append(linear(SceneTweens::move(me, to, glm::length(to - at) / kWalkSpeed)));
            at = to;
        }
        seq->append(SceneTweens::rotate(me, route->child(points - 1)->rotation(), 0.2f));
    }
    engine::WeakRef<GameEnd> self(this);
    seq->appendCallback([self]() {
        if (GameEnd* e = self.get()) RunUtil::playAnim(e->myPerson.get(), "idle", 0.1f);
    });
    seq->appendInterval(0.2f);
    // Listeners get this 0.2 seconds after the hero has arrived and 0.8 seconds before the coins
    // start.
    seq->appendCallback([] { KVEventDispatcher::DispatchEventImm(MSG::GAME_END_PK, std::any()); });
    seq->appendInterval(0.8f);
    seq->appendCallback([self, myCoinNum]() {
        GameEnd* e = self.get();
        if (!e) return;
        const db::stage_db* s = e->stageRow();
        e->playEndCoin(myCoinNum, s ? s->enemyScore : 0);
        RunUtil::playAnim(e->myPerson.get(), "saqian", 0.1f);
        RunUtil::playAnim(e->enemyPerson.get(), "saqian", 0.1f);
    });
}

// Returns the computed number of blocks even when none could be placed, because playEndCoin times
// the camera by it.
int GameEnd::stackCoins(int coins, SceneObject* root, SceneObject* particle) {
    const db::stage_db* s = stageRow();
    int n = blockCount(coins, s ? s->endCellWorth : 0);
    for (int i = 0; root && perfabCoin && i < n; ++i) {
        SceneObject* block = RunAssets::instantiate(perfabCoin, root);
        if (!block) break;
        block->setLocalPosition(glm::vec3(0, kBlockHeight * i, 0));
        // The blocks are all created at once but stay flat and unseen at zero width until their
        // turn; block 10 pops up after 0.15 seconds.
        block->setLocalScale(glm::vec3(0, 1, 0));
        auto pop = engine::Tweens::sequence();
        pop->setTarget(block);
        engine::WeakRef<SceneObject> b(block);
        pop->appendInterval(i * kBlockDelay);
        pop->appendCallback([b]() {
            if (b) b->setLocalScale(glm::vec3(1));
        });
        pop->append(SceneTweens::scale(block, glm::vec3(1.3f, 1, 1.3f), 0.15f));
        pop->append(SceneTweens::scale(block, 1, 0.15f));
    }
    // The particle climbs at an even pace over the same time as the blocks appear, so it keeps to
    // the top of the growing stack.
    if (particle) linear(SceneTweens::localMoveAxis(particle, 1, n * kBlockHeight, n * kBlockDelay));
    return n;
}

void GameEnd::placeBomb(const glm::vec3& cameraPoint) {
    SceneObject* cam = realCamera.get();
    SceneObject* bomb = RunUtil::cloneObject(particleBomb.get(), object());
    if (!bomb) return;
    bomb->setActive(true);
    // The point is given in the camera's space, so the blast lands in view however high the camera
    // has risen.
    bomb->setPosition(cam ? cam->transformPoint(cameraPoint) : cameraPoint);
    RunFeedback::playSound("10014");
}

void GameEnd::playEndCoin(int myCoinNum, int enemyNum) {
    engine::Log::info("playEndCoin myCoinNum " + std::to_string(myCoinNum));
    engine::Log::info("playEndCoin enemyNum " + std::to_string(enemyNum));
    // A tie goes to the hero.
    bool win = myCoinNum >= enemyNum;
    show(particleMyCoin.get(), true);
    show(particleEnemyCoin.get(), true);
    int mine = stackCoins(myCoinNum, rootMyCoin.get(), particleMyCoin.get());
    int theirs = stackCoins(enemyNum, rootEnemyCoin.get(), particleEnemyCoin.get());
    // The taller stack sets both the height and the length of the camera's rise.
    int c = std::max(mine, theirs);

    auto seq = engine::Tweens::sequence();
    seq->setTarget(this);
    // The camera ends one unit short of the stack's height above its starting point: 65 blocks
    // raise it by 8.1 units. Without a camera the same time is waited, so the steps after it keep
    // their timing.
    if (SceneObject* cam = realCamera.get())
        seq->append(linear(SceneTweens::localMoveAxis(cam, 1, c * kBlockHeight + cam->localPosition().y - 1,
                                                      c * kBlockDelay)));
    else
        seq->appendInterval(c * kBlockDelay);
    engine::WeakRef<GameEnd> self(this);
    seq->appendCallback([self]() {
        if (GameEnd* e = self.get()) {
            show(e->particleMyCoin.get(), false);
            show(e->particleEnemyCoin.get(), false);
        }
    });
    if (win) {
        const glm::vec3 points[3] = {{0.21f, -2.19f, 7}, {0.6f, 0, 7}, {-0.64f, 1.91f, 7}};
        for (int i = 0; i < 3; ++i) {
            if (i > 0) seq->appendInterval(0.2f);
            // The point is copied into the callback because the array no longer exists when it
            // runs.
            glm::vec3 p = points[i];
            seq->appendCallback([self, p]() {
                if (GameEnd* e = self.get()) e->placeBomb(p);
            });
        }
        seq->appendInterval(1);
    }
    seq->appendInterval(0.3f);
    seq->appendCallback([self, win, myCoinNum]() {
        if (GameEnd* e = self.get()) e->finish(win, myCoinNum);
    });
}

void GameEnd::finish(bool win, int myCoinNum) {
    SceneObject* cam = realCamera.get();
    // The camera jumps back in a single step, before the winner starts to walk.
    if (cam && nodeCamera) cam->setPosition(nodeCamera->position());
    SceneObject* winner = win ? myPerson.get() : enemyPerson.get();
    RunUtil::playAnim(win ? enemyPerson.get() : myPerson.get(), "lose");
    auto seq = engine::Tweens::sequence();
    seq->setTarget(this);
    if (winner) {
        RunUtil::playAnim(winner, "move");
        if (SceneObject* target = winPosNode.get()) {
            glm::vec3 from = winner->position(), to = target->position();
            glm::quat before = winner->rotation();
            seq->append(linear(SceneTweens::move(winner, to, glm::length(to - from) / kWalkSpeed)));
            // The turn towards the target runs alongside the start of the walk; the old rotation
            // is restored only after arrival.
            seq->join(SceneTweens::rotate(winner, facing(from, to), 0.1f));
            seq->append(SceneTweens::rotate(winner, before, 0.1f));
        }
    }
    engine::WeakRef<SceneObject> w(winner);
    // With no winner or no winning spot the walk is left out, but this step and GAME_OVER still
    // follow, so the run ends in any case.
    seq->appendCallback([w, win]() {
        RunUtil::playAnim(w.get(), "win");
        RunFeedback::playSound(win ? "10008" : "10003");
    });
    seq->appendInterval(1);
    seq->appendCallback([win, myCoinNum]() {
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, GameEndData{false, win, myCoinNum, false});
    });
}
