/*
 * Ties the arena's component classes and their fields to text names, so that the registry can
 * match what a template names with C++ types and members. These texts are the contract with the
 * templates: a C++ member can be renamed freely while its text stays, but a changed text no longer
 * matches what the template holds. registerVedIdovMode calls this before it registers the mode's
 * entry, so the names are known before that entry loads a stage.
 */
#include "modes/vedidov/VedIdovComponents.h"

#include "engine/prefab/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "modes/vedidov/ChallengeStageVedIdov.h"
#include "modes/vedidov/GameFollowerVedIdovWeaponChallenge.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/GamePlayerParentChallengeVedIdov.h"
#include "modes/vedidov/GamePropVedIdovSelectWayChallenge.h"
#include "modes/vedidov/MoveControllerChallengeVedIdov.h"
#include "ui/common/CustomNumberScript.h"

void registerVedIdovComponents() {
    using Ref = engine::WeakRef<engine::SceneObject>;
    using Ball = GameObstacleHitChallengeVedIdov;
    using Hero = GamePlayerChallengeVedIdov;
    using Way = GamePropVedIdovSelectWayChallenge;
    using Pad = MoveControllerChallengeVedIdov;
    engine::ComponentRegistry& reg = engine::ComponentRegistry::instance();
    // The holders are weak references: the stage component finds these objects through them but
    // does not keep them alive.
    reg.add<ChallengeStageVedIdov>("ChallengeStageVedIdov")
        .field<std::vector<Ref>>("trapHolderList", &ChallengeStageVedIdov::trapHolderList)
        .field<Ref>("trapBallTemplate", &ChallengeStageVedIdov::trapBallTemplate)
        .field<Ref>("bossHolder", &ChallengeStageVedIdov::bossHolder)
        .field<Ref>("selectWayHolder", &ChallengeStageVedIdov::selectWayHolder);
    // numberScript is declared in the base HitPointBody, so its member pointer has the base's
    // type. The cast turns it into a pointer to a member of Ball, the class this chain registers.
    // Its text name, hpNumberScript, also differs from the member's.
    reg.add<Ball>("GameObstacleHitChallengeVedIdov")
        .field("hpNumberScript", static_cast<Ref Ball::*>(&HitPointBody::numberScript))
        .field<Ref>("trapBallObj", &Ball::trapBallObj)
        .field<Ref>("addIconHolder", &Ball::addIconHolder)
        .field<Ref>("addNameHolder", &Ball::addNameHolder)
        .field<Ref>("bossObj", &Ball::bossObj)
        .field("bBoss", &Ball::bBoss);
    // The three bullet numbers are inherited from RunGun and need the same cast as the ball's
    // number script. Mind the spelling of the texts: feijian is all lower case, while feiJianRoot
    // and its relatives have a capital J.
    reg.add<Hero>("GamePlayerChallengeVedIdov")
        .field<engine::WeakRef<engine::Camera>>("mainCamera", &Hero::mainCamera)
        .field<Ref>("numberScript", &Hero::numberScript)
        .field("bulletNum", static_cast<int Hero::*>(&RunGun::bulletNum))
        .field("bulletRangeLevel", static_cast<int Hero::*>(&RunGun::bulletRangeLevel))
        .field("bulletRateLevel", static_cast<int Hero::*>(&RunGun::bulletRateLevel))
        .field<Ref>("customShadowObject", &Hero::customShadowObject)
        .field<Ref>("feijian", &Hero::feijian)
        .field<Ref>("tianLeiTriggerBox", &Hero::tianLeiTriggerBox)
        .field<Ref>("feiJianTriggerBox", &Hero::feiJianTriggerBox)
        .field<Ref>("baGuaJingRoot", &Hero::baGuaJingRoot)
        .field<Ref>("lightBallRoot", &Hero::lightBallRoot)
        .field<Ref>("lightBallRoot2", &Hero::lightBallRoot2)
        .field<Ref>("feiJianRoot", &Hero::feiJianRoot)
        .field<std::vector<std::string>>("feiJianPrefabList", &Hero::feiJianPrefabList)
        .field<Ref>("guaJianRoot", &Hero::guaJianRoot);
    using Squad = GameFollowerVedIdovWeaponChallenge;
    // addWeaponSquad looks for this component on each loaded member and destroys one that lacks
    // it, so a squad prefab has to carry it.
    reg.add<Squad>("GameFollowerVedIdovWeaponChallenge")
        .field<Ref>("roleObject", &Squad::roleObject)
        .field<Ref>("weaponObject", &Squad::weaponObject)
        .field<std::vector<Ref>>("guns", &Squad::guns)
        .field<Ref>("hand", &Squad::hand);
    // playerRef points straight at the hero component, not at a scene object as Ref does, so its
    // type is left to be deduced from the member.
    reg.add<GamePlayerParentChallengeVedIdov>("GamePlayerParentChallengeVedIdov")
        .field("playerRef", &GamePlayerParentChallengeVedIdov::playerRef)
        .field<Ref>("nodeCamera", &GamePlayerParentChallengeVedIdov::nodeCamera);
    // Both flags are false unless the template sets them, and the gate's act only ever raises a
    // way, so each gate needs its own flag set in the template.
    reg.add<Way>("GamePropVedIdovSelectWayChallenge")
        .field("bRightWay", &Way::bRightWay)
        .field("bWrongWay", &Way::bWrongWay);
    // These three fields come from SteerPad, hence the casts. target must be the object that
    // carries the hero component, since the pad looks for it there.
    reg.add<Pad>("MoveControllerChallengeVedIdov")
        .field("controllerBg", static_cast<Ref Pad::*>(&SteerPad::controllerBg))
        .field("controllerBtn", static_cast<Ref Pad::*>(&SteerPad::controllerBtn))
        .field("target", static_cast<Ref Pad::*>(&SteerPad::target));
}
