/*
 * Makes a dropped piece bob, loads its model and hands it to the hero who touches it. The
 * equipment id has to be set before the first touch, because the pickup adds whatever id is
 * stored, while the model may arrive later. A pickup updates the equipment store first, then the
 * run's list, and then tells the listeners.
 */
#include "modes/challenge/GameDropEquipChallenge.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/db.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"

using engine::SceneObject;

void GameDropEquipChallenge::start() {
    SceneObject* obj = object();
    glm::vec3 p = obj->localPosition();
    obj->setLocalPosition(glm::vec3(p.x, 0.2f, p.z));
    auto seq = engine::Tweens::sequence();
    seq->setTarget(obj);
    // The moves up and down by 0.1 cancel out, so the endless loop stays between 0.2 and 0.3
    // without drifting.
    seq->append(engine::SceneTweens::localMoveBy(obj, glm::vec3(0, 0.1f, 0), 1));
    seq->append(engine::SceneTweens::localMoveBy(obj, glm::vec3(0, -0.1f, 0), 1));
    seq->setLoops(-1);
    seq1_ = seq;
}

void GameDropEquipChallenge::onDestroy() {
    // The loop does not end by itself, so it is stopped together with the object it moves.
    if (seq1_) seq1_->kill(false);
    seq1_.reset();
}

void GameDropEquipChallenge::setEquipItem(int id) {
    // Kept even when the row or its model is missing, so a pickup still passes this id on.
    equipId = id;
    const auto* row = db::get_challenge_equip_db(id);
    if (!row || row->itemPrefab.empty()) return;
    engine::WeakRef<GameDropEquipChallenge> self(this);
    RunAssets::loadAndCreate(
        row->itemPrefab, 0, this, [self]() { return self ? self->equipParent.get() : nullptr; },
        [](SceneObject*) {});
}

void GameDropEquipChallenge::onTriggerEnter(engine::Collider& other) {
    if (picked_) return;
    SceneObject* o = other.object();
    if (engine::Layers::layerToName(o->layer()) != "Player") return;
    // A weapon box under the hero is on the layer too: only the hero picks up.
    auto* hero = o->getComponent<GamePlayerChallenge>();
    if (!hero) return;
    // Set before the store and the listeners are called, so another touch in the meantime adds
    // nothing.
    picked_ = true;
    if (bFirstSmallBossPiece) mgrEquip::setFirstSmallBossGotDrop(true);
    int uid = mgrEquip::addEquip(equipId, 1);
    // Only a positive uid enters the run's list; the event, the sound and the hiding follow either
    // way.
    if (uid > 0) mgrChallengeGame::addStageEquipList(uid);
    GameChallengePlayerStageGotEquipData data;
    data.equipId = equipId;
    data.hitPos = object()->position();
    data.camera = hero->mainCamera;
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_STAGE_GOT_EQUIP_SUC_CHALLENGE, data);
    RunFeedback::playSound("10058");
    object()->setActive(false);
}
