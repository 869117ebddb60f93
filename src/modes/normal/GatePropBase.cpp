/*
 * Carries out the effect of a level gate on the hero, the red-door streak and the gate object.
 */
#include "modes/normal/GatePropBase.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GateDebounce.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

// Changes the caller's level through the reference. From level 3 a blue gate gives 4 and a red one
// 2, while a red gate met with bStoveDefenceOnce set leaves 3 and does not touch the red-door
// streak. In all three cases the gate disappears and a non-empty skillName is shown.
void GatePropBase::levelGate(GamePlayer& hero, int& level, bool bAdd, int addEff, int reduceEff,
                             const std::string& skillName) {
    bHited = true;
    if (bAdd) {
        ++level;
        hero.playAddEffect(addEff);
        mgrGame::clearContinuousPassRedDoorCount();
    } else if (hero.bStoveDefenceOnce) {
        // The blocked-hit effect takes x and z from the gate but a fixed height of 2.5.
        glm::vec3 p = object()->position();
        mgrGame::playEffectByPath("Assets/Artist/effect/prefab/fx_word_xhzl.prefab", 1.3f,
                                  glm::vec3(p.x, 2.5f, p.z), 1.5f, "");
    } else {
        --level;
        hero.playReduceEffect(reduceEff);
        mgrGame::addContinuousPassRedDoorCount(1);
    }
    object()->setActive(false);
    if (!skillName.empty()) RunFeedback::alertText(skillName);
}
