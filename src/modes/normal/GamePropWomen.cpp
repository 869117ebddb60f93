/*
 * Turns bullet contacts into damage on the captive and, once she is freed, announces it to the
 * rest of the run. Contacts go from the trigger to the inherited doHurt, while onRunning and
 * onFreed supply what happens at the later stages. The announcement is delayed by a timer, so it
 * has to cope with her being gone by then.
 */
#include "modes/normal/GamePropWomen.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "modes/shared/HelpNpcSuccessParam.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/RunUtil.h"

// Bullets arriving after her hp has run out are ignored, so a freed captive takes no more damage.
// A contact counts only if it is on the "Bullet" layer and also carries a GameBullet.
void GamePropWomen::onTriggerEnter(engine::Collider& other) {
    if (hp() <= 0) return;
    engine::SceneObject* o = other.object();
    if (engine::Layers::layerToName(o->layer()) != "Bullet") return;
    if (GameBullet* b = o->getComponent<GameBullet>()) doHurt(b->hitObstacle(), object()->position(), b);
}

void GamePropWomen::onRunning() { RunUtil::playAnim(model(), "run"); }

void GamePropWomen::onFreed(const glm::vec3& p) {
    setBarColor(kRed);
    RunUtil::playAnim(model(), "run");
    playFreedEffects(p);
    // The callback holds a weak reference because she may be destroyed within the 0.3 s; in that
    // case no event is sent.
    engine::WeakRef<GamePropWomen> self(this);
    Timer::callLater(
        0.3f,
        [self]() {
            GamePropWomen* w = self.get();
            if (!w) return;
            HelpNpcSuccessParam param;
            param.npcId = w->helpNpcId;
            param.npcObject = w->modelRef();
            param.propObject.reset(w->object());
            KVEventDispatcher::DispatchEvent(MSG::MSG_HELP_NPC_SUCCESSED, param);
        },
        this);
}
