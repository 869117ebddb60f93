/*
 * Builds the table that lets templates create the challenge run's components and fill their
 * members by text key. Each entry pairs a class key with its class and binds field keys to member
 * pointers. All entries go into one shared registry, and the hurt boxes and the captive take
 * ready-made field lists through include. The keys are plain strings, so renaming a C++ member
 * leaves its key as it was, while a key changed here must change in the templates too.
 */
#include "modes/challenge/ChallengeComponents.h"

#include "engine/prefab/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "modes/challenge/ChallengeGates.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/GameDropEquipChallenge.h"
#include "modes/challenge/GameGuaJianChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/GamePlayerParentChallenge.h"
#include "modes/challenge/GamePropWomenChallenge.h"
#include "modes/challenge/MoveControllerChallenge.h"
#include "modes/shared/SharedComponents.h"
#include "ui/common/CustomNumberScript.h"

void registerChallengeComponents() {
    using Ref = engine::WeakRef<engine::SceneObject>;
    // Held by reference, since the entries have to land in the shared instance and not in a copy.
    engine::ComponentRegistry& reg = engine::ComponentRegistry::instance();
    // These members are named through the base GameBullet, so their addresses are typed as
    // pointers into that base. The casts make them pointers into GameBulletChallenge, the class
    // being registered; the member reached stays the same.
    reg.add<GameBulletChallenge>("GameBulletChallenge")
        .field("speed", static_cast<float GameBulletChallenge::*>(&GameBullet::speed))
        .field("bulletSpr", static_cast<Ref GameBulletChallenge::*>(&GameBullet::bulletSpr))
        .field("bSuper", static_cast<bool GameBulletChallenge::*>(&GameBullet::bSuper));
    // Where the type is written out, as in field<int>, the value type is given instead of deduced.
    // That matters for inherited members: C++ deduction alone does not turn a pointer to a
    // base-class member into one of the derived class.
    reg.add<GamePlayerChallenge>("GamePlayerChallenge")
        .field<engine::WeakRef<engine::Camera>>("mainCamera", &GamePlayerChallenge::mainCamera)
        .field("numberScript", &GamePlayerChallenge::numberScript)
        .field<Ref>("feijian", &GamePlayerChallenge::feijian)
        .field<Ref>("customShadowObject", &GamePlayerChallenge::customShadowObject)
        .field("guaJianRoot", &GamePlayerChallenge::guaJianRoot)
        .field("easterEggNvYaoRoot", &GamePlayerChallenge::easterEggNvYaoRoot)
        .field("reviveHurtBox", &GamePlayerChallenge::reviveHurtBox)
        .field<int>("bulletNum", &GamePlayerChallenge::bulletNum)
        .field<int>("bulletRangeLevel", &GamePlayerChallenge::bulletRangeLevel)
        .field<int>("bulletRateLevel", &GamePlayerChallenge::bulletRateLevel)
        .field<Ref>("tianLeiTriggerBox", &GamePlayerChallenge::tianLeiTriggerBox)
        .field<Ref>("feiJianTriggerBox", &GamePlayerChallenge::feiJianTriggerBox)
        .field<Ref>("baGuaJingRoot", &GamePlayerChallenge::baGuaJingRoot)
        .field<Ref>("lightBallRoot", &GamePlayerChallenge::lightBallRoot)
        .field<Ref>("lightBallRoot2", &GamePlayerChallenge::lightBallRoot2)
        .field<Ref>("feiJianRoot", &GamePlayerChallenge::feiJianRoot)
        .field<std::vector<std::string>>("feiJianPrefabList", &GamePlayerChallenge::feiJianPrefabList);
    reg.add<GameFollowerChallenge>("GameFollowerChallenge")
        .field("guiWawa", &GameFollowerChallenge::guiWawa)
        .field("guiXinniang", &GameFollowerChallenge::guiXinniang);
    reg.add<GamePlayerParentChallenge>("GamePlayerParentChallenge")
        .field("playerRef", &GamePlayerParentChallenge::playerRef)
        .field("posNodeRoot", &GamePlayerParentChallenge::posNodeRoot)
        .field("nodeCamera", &GamePlayerParentChallenge::nodeCamera)
        .field<float>("speedForward", &GamePlayerParentChallenge::speedForward);
    reg.add<MoveControllerChallenge>("MoveControllerChallenge")
        .field<Ref>("controllerBg", &MoveControllerChallenge::controllerBg)
        .field<Ref>("controllerBtn", &MoveControllerChallenge::controllerBtn)
        .field<Ref>("target", &MoveControllerChallenge::target);
    // The three boss flags are separate values and nothing here ties them together, so a template
    // that wants both bSmallBoss and bFirstSmallBoss has to set both.
    reg.add<GameObstacleHitChallenge>("GameObstacleHitChallenge")
        .field<Ref>("turnItem", &GameObstacleHitChallenge::turnItem)
        .field<Ref>("topItem", &GameObstacleHitChallenge::topItem)
        .field<std::vector<Ref>>("bedItems", &GameObstacleHitChallenge::bedItems)
        .field<Ref>("numberScript", &GameObstacleHitChallenge::numberScript)
        .field<int>("initHp", &GameObstacleHitChallenge::initHp)
        .field("bSmallBoss", &GameObstacleHitChallenge::bSmallBoss)
        .field("bBigBoss", &GameObstacleHitChallenge::bBigBoss)
        .field("bFirstSmallBoss", &GameObstacleHitChallenge::bFirstSmallBoss)
        .field("deadLevelPoint", &GameObstacleHitChallenge::deadLevelPoint)
        .field("topItemId", &GameObstacleHitChallenge::topItemId)
        .field("bedNum", &GameObstacleHitChallenge::bedNum)
        .field("bWaitFullHp", &GameObstacleHitChallenge::bWaitFullHp);
    // The hero's hit-point number is drawn from digit templates.
    reg.add<CustomNumberScript>("CustomNumberScript")
        .field("numberWidth", &CustomNumberScript::numberWidth)
        .field("xGap", &CustomNumberScript::xGap)
        .field("fontScale", &CustomNumberScript::fontScale);
    // The direction lives in bAdd and the size in deltaLevel: bAdd false with deltaLevel 2 takes 2
    // attack levels off. A negative deltaLevel would turn both directions round.
    reg.add<GamePropAtkChallenge>("GamePropAtkChallenge")
        .field("bAdd", &GamePropAtkChallenge::bAdd)
        .field("deltaLevel", &GamePropAtkChallenge::deltaLevel)
        .field("skillName", &GamePropAtkChallenge::skillName);
    // Both members are named through GamePropLevelChallenge, hence the casts, as for the bullet.
    // There is no size to set, because levelGate moves a level by exactly one.
    reg.add<GamePropBulletRangeChallenge>("GamePropBulletRangeChallenge")
        .field("bAdd", static_cast<bool GamePropBulletRangeChallenge::*>(&GamePropLevelChallenge::bAdd))
        .field("skillName",
               static_cast<std::string GamePropBulletRangeChallenge::*>(&GamePropLevelChallenge::skillName));
    reg.add<GamePropBulletRateChallenge>("GamePropBulletRateChallenge")
        .field("bAdd", static_cast<bool GamePropBulletRateChallenge::*>(&GamePropLevelChallenge::bAdd))
        .field("skillName",
               static_cast<std::string GamePropBulletRateChallenge::*>(&GamePropLevelChallenge::skillName));
    reg.add<GamePropCoinChallenge>("GamePropCoinChallenge").field("addCoin", &GamePropCoinChallenge::addCoin);
    reg.add<GamePropHpAddChallenge>("GamePropHpAddChallenge")
        .field("deltaHp", &GamePropHpAddChallenge::deltaHp);
    // No fields, because act uses fixed values: one of item 12 each time.
    reg.add<GamePropPowerAddChallenge>("GamePropPowerAddChallenge");
    // Only the points are set per template; the power that comes with them is looked up from the
    // role level when the gate acts.
    reg.add<GameRoleLevelChallenge>("GameRoleLevelChallenge")
        .field("levelPoint", &GameRoleLevelChallenge::levelPoint);
    reg.add<GamePropJinXianChallenge>("GamePropJinXianChallenge")
        .field("levelPoint", &GamePropJinXianChallenge::levelPoint);
    reg.add<GamePropNodeChallenge>("GamePropNodeChallenge")
        .include(propHurtBoxFields())
        .field("bBaGuaJingPopShoot", &GamePropNodeChallenge::bBaGuaJingPopShoot);
    // Nothing of its own to bind: this box and the sword box differ in their enter and exit
    // message constants, which are fixed at compile time.
    reg.add<GamePropNodeTianLei>("GamePropNodeTianLei").include(propHurtBoxFields());
    reg.add<GameFeiJianTriggerBox>("GameFeiJianTriggerBox").include(propHurtBoxFields());
    // Derives from HurtBox directly and not from PropHurtBox, so it takes the plain hurt-box list.
    reg.add<GameReviveHurtBox>("GameReviveHurtBox").include(hurtBoxFields());
    reg.add<GameLingDangPopShoot>("GameLingDangPopShoot").include(propHurtBoxFields());
    reg.add<GamePropWomenChallenge>("GamePropWomenChallenge").include(captivePropFields());
    reg.add<GameDropEquipChallenge>("GameDropEquipChallenge")
        .field("equipParent", &GameDropEquipChallenge::equipParent);
    reg.add<GameGuaJianChallenge>("GameGuaJianChallenge")
        .field("lightEffList", &GameGuaJianChallenge::lightEffList)
        .field("bgEffRoot", &GameGuaJianChallenge::bgEffRoot);
}
