/*
 * Applies each gate's gift once the shared base lets it act. Counts, levels and power are changed
 * directly on the hero and its followers, while a new follower or a new bullet is asked for by an
 * event the hero handles, with the id sent as text.
 */
#include "modes/easteregg/EasterEggGates.h"

#include "engine/scene/SceneObject.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/db.h"
#include "modes/easteregg/GameFollowerChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/shared/HeroWords.h"
#include "modes/shared/RunFeedback.h"

using Mgr = mgrChallengeEasterEggGame;

void GamePropBaseBulletNumChallengeEasterEgg::act(GamePlayerChallengeEasterEgg& hero) {
    hero.playAddEffect(0);
    useUp();
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE,
                                     std::to_string(bulletId));
}

void GamePropBulletNumChallengeEasterEgg::act(GamePlayerChallengeEasterEgg& hero) {
    hero.bulletNum += addNum;
    hero.playAddEffect(2);
    useUp();
    // Each follower keeps its own bullet count, so the gain is added to every one still alive; the
    // list's references can be empty.
    for (auto& f : hero.followPerfabList) {
        engine::SceneObject* o = f.get();
        auto* follower = o ? o->getComponent<GameFollowerChallengeEasterEgg>() : nullptr;
        if (!follower) continue;
        follower->bulletNum += addNum;
        follower->playAddEffect();
    }
    // An id of 0 means the gate adds bullets without changing their kind.
    if (bulletId != 0)
        KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BULLET_CHANGED_CHALLENGE,
                                         std::to_string(bulletId));
}

// level is a reference into the hero, so the change lands in bulletRangeLevel or bulletRateLevel
// itself. A blocked reduction still uses the gate up: it is marked as hit and hidden with the
// level unchanged.
void GamePropLevelChallengeEasterEgg::levelGate(GamePlayerChallengeEasterEgg& hero, int& level, int addEff,
                                                int reduceEff) {
    bHited = true;
    if (bAdd) {
        ++level;
        hero.playAddEffect(addEff);
    } else if (hero.bStoveDefenceOnce) {
        glm::vec3 p = object()->position();
        Mgr::playEffectByPath(HeroWords::fx("fx_word_xhzl"), 1.3f, glm::vec3(p.x, 2.5f, p.z), 1.5f, "");
    } else {
        --level;
        hero.playReduceEffect(reduceEff);
    }
    object()->setActive(false);
    if (!skillName.empty()) RunFeedback::alertText(skillName);
}

void GameRoleLevelChallengeEasterEgg::act(GamePlayerChallengeEasterEgg& hero) {
    useUp();
    Mgr::addRoleLevelPoint(levelPoint);
    // The power of the level reached; no row, no power.
    const auto* row = db::get_challenge_easter_egg_role_level_up_db(Mgr::roleLevel);
    if (row) hero.addPower(row->addPower, object()->position());
    if (Mgr::weaponStage()) RunFeedback::playSound("10066");
}
