/*
 * Counts bullet hits on a stove and turns them into rewards from the stove item table. Each hit
 * goes through doHurt, which either explodes the stove, starts a reward with a large pulse, or
 * plays a small pulse. The reward id comes from a weighted draw or from specillRewardId, and
 * randomReward applies that row to the hero. bRewarding_ links the two halves: doHurt sets it and
 * the end of the large pulse clears it.
 */
#include "modes/normal/GamePropWheel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/data/db.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

int GamePropWheel::drawRewardId() {
    auto* map = db::get_stove_item_db_map();
    if (!map) return 0;
    // The rows that are not special, in table order; the id granted is the drawn row's own.
    std::vector<std::pair<int, int>> rows;  // id, weight
    for (const auto& [key, row] : *map) {
        int id = 0;
        // Ids that do not parse or are not above 0 are left out, since 0 stands for no reward.
        if (!row.bSpecial && RunUtil::parseInt(row.id, id) && id > 0) rows.emplace_back(id, row.weight);
    }
    int sum = 0;
    for (const auto& r : rows) sum += std::max(0, r.second);
    if (sum <= 0) return 0;
    int r = static_cast<int>(engine::Engine::instance().random().rangeInt(1, sum));
    // With weights 10, 0 and 30 the sum is 40. A draw of 25 passes the first row, leaving 15,
    // skips the second and lands on the third, because 30 covers 15.
    for (const auto& [id, weight] : rows) {
        if (weight <= 0) continue;
        if (weight >= r) return id;
        r -= weight;
    }
    return 0;
}

int GamePropWheel::rewardId() const {
    if (specillRewardId == 0) return drawRewardId();
    // A special stove grants the special row it names, and nothing for a row that is not special.
    const db::stove_item_db* row = db::get_stove_item_db(specillRewardId);
    return row && row->bSpecial ? specillRewardId : 0;
}

void GamePropWheel::onTriggerEnter(engine::Collider& other) {
    SceneObject* o = other.object();
    std::string layer = engine::Layers::layerToName(o->layer());
    if (layer == "Player") {
        if (GamePlayer* hero = o->getComponent<GamePlayer>()) hero->doColliderObstacle();
    } else if (layer == "Bullet") {
        if (GameBullet* b = o->getComponent<GameBullet>()) doHurt(b->hitObstacle(), object()->position(), b);
    }
}

void GamePropWheel::punch(float scale, float half, bool rewarding) {
    if (hurtScale_) hurtScale_->kill(false);
    SceneObject* node = hitNodeRoot.get();
    if (!node) {
        // Without a node there is no pulse to clear the flag at its end, and doHurt would stop
        // giving rewards.
        bRewarding_ = false;
        return;
    }
    node->setLocalScale(glm::vec3(1));
    auto seq = engine::Tweens::sequence();
    // half is the time of each direction, so a reward pulse of 0.1 lasts 0.2 seconds in all.
    seq->append(engine::SceneTweens::scale(node, scale, half));
    seq->append(engine::SceneTweens::scale(node, 1, half));
    if (rewarding) {
        engine::WeakRef<GamePropWheel> self(this);
        seq->appendCallback([self]() {
            if (GamePropWheel* w = self.get()) w->bRewarding_ = false;
        });
    }
    seq->setTarget(node);
    hurtScale_ = seq;
}

void GamePropWheel::doHurt(int, const glm::vec3&, GameBullet* bullet) {
    ++bulletHitNum_;
    ++bulletTotalHitNum_;
    // An explodeHitNum below 1 turns the explosion off. This comes before the reward checks, so
    // with 5 and 10 as the two limits the tenth hit gives the last reward only.
    if (explodeHitNum >= 1 && bulletTotalHitNum_ >= explodeHitNum) {
        if (hurtScale_) hurtScale_->kill(false);
        object()->setActive(false);
        randomReward();
        return;
    }
    float now = RunUtil::now();
    if (RunUtil::throttle(lastPlayHitParticleTime_, 0.1f)) {
        if (bullet) bullet->playDeadParticle();
        RunFeedback::playSound("10048");
    }
    // Hits are still counted above, but no new pulse may start: it would kill the reward pulse
    // together with the callback that clears bRewarding_.
    if (bRewarding_) return;
    // Both the hit count and the 0.8 second gap must be met. Five quick hits inside the gap wait
    // for the next hit after it, and extra hits are dropped by the reset to 0.
    if (now - lastRewardTime_ > 0.8f && bulletHitNum_ >= initHitNum) {
        bulletHitNum_ = 0;
        lastRewardTime_ = now;
        bRewarding_ = true;
        // Placing the stamp ahead of now holds the small pulse back for longer after a reward.
        lastPlayHitScaleTime_ = now + 0.15f;
        punch(1.3f, 0.1f, true);
        randomReward();
    } else if (RunUtil::throttle(lastPlayHitScaleTime_, 0.1f)) {
        punch(1.05f, 0.05f, false);
    }
}

void GamePropWheel::randomReward() {
    int id = rewardId();
    const db::stove_item_db* row = id > 0 ? db::get_stove_item_db(id) : nullptr;
    // No row means no reward, sound or tip.
    if (!row) return;
    RunFeedback::playSound(row->rewardSoundId);
    SceneObject* heroObj = NormalRun::findPlayerObject();
    GamePlayer* hero = heroObj ? heroObj->getComponent<GamePlayer>() : nullptr;
    glm::vec3 p = object()->position();
    // Without a hero no stat changes, but the sound and the tips still play.
    if (hero) {
        switch (id) {
            case 1:
            case 4:
                hero->bulletRateLevel += row->effectValue;
                break;
            case 2:
            case 5:
                hero->bulletRangeLevel += row->effectValue;
                break;
            case 3:
            case 6:
                // Raises the hero's own count and leaves the followers as they are.
                hero->bulletNum += row->effectValue;
                break;
            case 7:
                mgrGame::playEffectByPath("Assets/Artist/effect/prefab/fx_ldlex_01.prefab", 1, p, 1, "");
                hero->bStoveDefenceOnce = true;
                break;
            default:
                break;
        }
    }
    // The two tips keep fixed heights of 2.5 and 3.5 above the stove's x and z, so they do not
    // overlap at one point.
    mgrGame::playEffectByPath(row->tipWordPath, 1.2f, glm::vec3(p.x, 2.5f, p.z), 1.5f, "");
    mgrGame::playEffectByPath(row->tipItemPath, 1.2f, glm::vec3(p.x, 3.5f, p.z), 1.5f, "");
}
