/*
 * Fills the component registry with the scene components of a normal stage, tying each class to a
 * name and its settable members to field names. The shared components go in first, followed by the
 * hero and drag pad, the carriers, obstacles, gates, props and the stage end. Class and field
 * strings repeat the C++ names letter for letter, odd spellings included, so renaming a member
 * does not change its string by itself. Classes with members in common take them through include()
 * or addBubble instead of listing them again.
 */
#include "modes/normal/NormalComponents.h"

#include "engine/prefab/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "modes/normal/GameEnd.h"
#include "modes/normal/GameEndLoader.h"
#include "modes/normal/GameFollower.h"
#include "modes/normal/GameObstacleBoard.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GameObstacleJianCi.h"
#include "modes/normal/GameObstacleWall.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePlayerParent.h"
#include "modes/normal/GamePlayerParentForGhostWall.h"
#include "modes/normal/GamePropBaseBulletNum.h"
#include "modes/normal/GamePropBubble.h"
#include "modes/normal/GamePropBulletNum.h"
#include "modes/normal/GamePropBulletRange.h"
#include "modes/normal/GamePropBulletRate.h"
#include "modes/normal/GamePropCoin.h"
#include "modes/normal/GamePropHorizontalMove.h"
#include "modes/normal/GamePropLoopStageDoor.h"
#include "modes/normal/GamePropLoopStageTipDoor.h"
#include "modes/normal/GamePropMagicHat.h"
#include "modes/normal/GamePropMagicHatGroup.h"
#include "modes/normal/GamePropNoBullet.h"
#include "modes/normal/GamePropSuperGun.h"
#include "modes/normal/GamePropWaiter.h"
#include "modes/normal/GamePropWheel.h"
#include "modes/normal/GamePropWomen.h"
#include "modes/normal/GamePropWomenWall.h"
#include "modes/normal/GameRoadRamp.h"
#include "modes/normal/GameRoleLevel.h"
#include "modes/normal/MoveController.h"
#include "modes/normal/NpcItemNameController.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameFeijian.h"
#include "modes/shared/GameFont.h"
#include "modes/shared/GamePropNode.h"
#include "modes/shared/GameRoadRampJump.h"
#include "modes/shared/SharedComponents.h"

namespace {

// Registers one bubble class with the three members it inherits from GamePropBubble. Bubble must
// derive from that class, unambiguously and not virtually, or the member-pointer casts do not
// compile.
template <class Bubble>
void addBubble(engine::ComponentRegistry& reg, const char* name) {
    using Ref = engine::WeakRef<engine::SceneObject>;
    // A pointer to an inherited member has the base class in its type, here GamePropBubble. The
    // casts turn it into a pointer to a member of Bubble, so that it fits the class being
    // registered.
    reg.add<Bubble>(name)
        .field("bubbleParent", static_cast<Ref Bubble::*>(&GamePropBubble::bubbleParent))
        .field("skillParent", static_cast<Ref Bubble::*>(&GamePropBubble::skillParent))
        .field("hurtNum", static_cast<int Bubble::*>(&GamePropBubble::hurtNum));
}

}  // namespace

// Meant to run once at start-up, before scene templates that use these names are built. It keeps
// no record of having run, so a second call would repeat each registration.
void registerNormalComponents() {
    registerSharedComponents();
    engine::ComponentRegistry& reg = engine::ComponentRegistry::instance();

    // The field types are spelled out here, while many later entries let them be deduced from the
    // member pointer. mainCamera is also what MoveController hands to its pad as the camera, so
    // leaving it unset gives the pad a null camera.
    reg.add<GamePlayer>("GamePlayer")
        .field<engine::WeakRef<engine::SceneObject>>("customShadowObject", &GamePlayer::customShadowObject)
        .field<engine::WeakRef<engine::Camera>>("mainCamera", &GamePlayer::mainCamera)
        .field<engine::WeakRef<engine::SceneObject>>("feijian", &GamePlayer::feijian)
        .field<int>("bulletNum", &GamePlayer::bulletNum)
        .field<int>("bulletRangeLevel", &GamePlayer::bulletRangeLevel)
        .field<int>("bulletRateLevel", &GamePlayer::bulletRateLevel);
    reg.add<GameFollower>("GameFollower")
        .field("guns", &GameFollower::guns)
        .field("hand", &GameFollower::hand);
    // MoveController declares no members itself, so these three are inherited from its pad base.
    // target is the object whose GamePlayer gets steered; while it is unset, or has no GamePlayer,
    // drags move nothing.
    reg.add<MoveController>("MoveController")
        .field<engine::WeakRef<engine::SceneObject>>("controllerBg", &MoveController::controllerBg)
        .field<engine::WeakRef<engine::SceneObject>>("controllerBtn", &MoveController::controllerBtn)
        .field<engine::WeakRef<engine::SceneObject>>("target", &MoveController::target);

    // The entry is kept in a reference because the ghost-wall carrier below takes over its field
    // list. A field added to this chain therefore reaches both carriers.
    auto& carrier = reg.add<GamePlayerParent>("GamePlayerParent")
                        .field("playerRef", &GamePlayerParent::playerRef)
                        .field("posNodeRoot", &GamePlayerParent::posNodeRoot)
                        .field<float>("speedForward", &GamePlayerParent::speedForward)
                        .field("nodeCamera", &GamePlayerParent::nodeCamera)
                        .field("obstacleTop", &GamePlayerParent::obstacleTop)
                        .field("posNodeRootDiFu", &GamePlayerParent::posNodeRootDiFu);
    // Has to come after the plain carrier, whose fields it includes before adding its four road
    // fields. The reference is used after this add has run, so it must stay valid while the
    // registry grows.
    reg.add<GamePlayerParentForGhostWall>("GamePlayerParentForGhostWall")
        .include(carrier)
        .field("runningRoad", &GamePlayerParentForGhostWall::runningRoad)
        .field("runForwardRoad", &GamePlayerParentForGhostWall::runForwardRoad)
        .field("normalRoad", &GamePlayerParentForGhostWall::normalRoad)
        .field("deltaRoadLength", &GamePlayerParentForGhostWall::deltaRoadLength);

    // bedItems is a list of object references, unlike the single references beside it, and the
    // four numbers after numberScript are plain integers.
    reg.add<GameObstacleHit>("GameObstacleHit")
        .field<engine::WeakRef<engine::SceneObject>>("turnItem", &GameObstacleHit::turnItem)
        .field<engine::WeakRef<engine::SceneObject>>("topItem", &GameObstacleHit::topItem)
        .field<std::vector<engine::WeakRef<engine::SceneObject>>>("bedItems", &GameObstacleHit::bedItems)
        .field<engine::WeakRef<engine::SceneObject>>("numberScript", &GameObstacleHit::numberScript)
        .field<int>("initHp", &GameObstacleHit::initHp)
        .field<int>("deadAddPower", &GameObstacleHit::deadAddPower)
        .field<int>("topItemId", &GameObstacleHit::topItemId)
        .field<int>("bedNum", &GameObstacleHit::bedNum);
    reg.add<GameObstacleJianCi>("GameObstacleJianCi").field("bRotSelf", &GameObstacleJianCi::bRotSelf);
    // Registered by name alone: with no fields listed, a template can ask for this component but
    // has no values to set through the registry. The wall on the next line is the same.
    reg.add<GameObstacleBoard>("GameObstacleBoard");
    reg.add<GameObstacleWall>("GameObstacleWall");

    // This entry and the next both have a bulletId, but each points at its own class's member, so
    // a change to one does not carry over to the other.
    reg.add<GamePropBaseBulletNum>("GamePropBaseBulletNum")
        .field("levelPoint", &GamePropBaseBulletNum::levelPoint)
        .field("bulletId", &GamePropBaseBulletNum::bulletId);
    reg.add<GamePropBulletNum>("GamePropBulletNum")
        .field("addNum", &GamePropBulletNum::addNum)
        .field("bulletId", &GamePropBulletNum::bulletId);
    // The range and rate entries expose the same two names, bAdd and skillName.
    // GatePropBase::levelGate takes parameters of these names, where bAdd picks raising or
    // lowering and an empty skillName shows no toast.
    reg.add<GamePropBulletRange>("GamePropBulletRange")
        .field("bAdd", &GamePropBulletRange::bAdd)
        .field("skillName", &GamePropBulletRange::skillName);
    reg.add<GamePropBulletRate>("GamePropBulletRate")
        .field("bAdd", &GamePropBulletRate::bAdd)
        .field("skillName", &GamePropBulletRate::skillName);
    // levelPoint starts at 1 in the class and is the amount that act() passes to
    // mgrGame::addRoleLevelPoint.
    reg.add<GameRoleLevel>("GameRoleLevel").field("levelPoint", &GameRoleLevel::levelPoint);
    reg.add<GamePropCoin>("GamePropCoin").field("addCoin", &GamePropCoin::addCoin);
    reg.add<GamePropLoopStageDoor>("GamePropLoopStageDoor")
        .field("wordId", &GamePropLoopStageDoor::wordId)
        .field("wordList", &GamePropLoopStageDoor::wordList);
    reg.add<GamePropLoopStageTipDoor>("GamePropLoopStageTipDoor");
    reg.add<GamePropNoBullet>("GamePropNoBullet");

    // The four bubbles differ only in class and name here. A field added in addBubble appears on
    // all of them, so one that belongs to a single bubble needs its own chain.
    addBubble<GameProp1>(reg, "GameProp1");
    addBubble<GameProp2>(reg, "GameProp2");
    addBubble<GameProp3>(reg, "GameProp3");
    addBubble<GameProp4>(reg, "GameProp4");
    // Its whole field list comes from propHurtBoxFields(), so this entry follows changes made to
    // that shared set.
    reg.add<GamePropNode>("GamePropNode").include(propHurtBoxFields());
    reg.add<GamePropHorizontalMove>("GamePropHorizontalMove")
        .field("bOpenMove", &GamePropHorizontalMove::bOpenMove)
        .field("bBeginLeft", &GamePropHorizontalMove::bBeginLeft);
    reg.add<GamePropMagicHatGroup>("GamePropMagicHatGroup")
        .field("listHat", &GamePropMagicHatGroup::listHat)
        .field("listAddCoin", &GamePropMagicHatGroup::listAddCoin)
        .field("initHp", &GamePropMagicHatGroup::initHp);
    reg.add<GamePropMagicHat>("GamePropMagicHat")
        .field("hatGroup", &GamePropMagicHat::hatGroup)
        .field("nodeHat", &GamePropMagicHat::nodeHat)
        .field("nodeFontRoot", &GamePropMagicHat::nodeFontRoot)
        .field("nodeBaoXiangRoot", &GamePropMagicHat::nodeBaoXiangRoot)
        .field("text", &GamePropMagicHat::text);
    // Another entry without fields, like the tip door and the no-bullet prop above.
    reg.add<GamePropSuperGun>("GamePropSuperGun");
    reg.add<GamePropWaiter>("GamePropWaiter")
        .field("nodeBlood", &GamePropWaiter::nodeBlood)
        .field("personRoot", &GamePropWaiter::personRoot)
        .field("text", &GamePropWaiter::text)
        .field("initHp", &GamePropWaiter::initHp);
    // The string "specillRewardId" follows the member's spelling. Changing the string alone would
    // break data that still uses the present name.
    reg.add<GamePropWheel>("GamePropWheel")
        .field("hitNodeRoot", &GamePropWheel::hitNodeRoot)
        .field("initHitNum", &GamePropWheel::initHitNum)
        .field("explodeHitNum", &GamePropWheel::explodeHitNum)
        .field("specillRewardId", &GamePropWheel::specillRewardId);

    // GamePropWomen adds no fields of its own; what a template can set on her comes from the
    // shared captive set.
    reg.add<GamePropWomen>("GamePropWomen").include(captivePropFields());
    // womenRef links the wall to its captive. If it is left unset the wall still vanishes and
    // plays its sound, but no captive is told.
    reg.add<GamePropWomenWall>("GamePropWomenWall").field("womenRef", &GamePropWomenWall::womenRef);
    // Without nameObject the controller's start() returns at once and the label keeps the state it
    // had.
    reg.add<NpcItemNameController>("NpcItemNameController")
        .field("nameObject", &NpcItemNameController::nameObject);
    // GameRoadRamp reads both fields in start(), so they must be filled in before then. Setting
    // bNeedJump later does not show or hide the board.
    reg.add<GameRoadRamp>("GameRoadRamp")
        .field("nodeJump", &GameRoadRamp::nodeJump)
        .field("bNeedJump", &GameRoadRamp::bNeedJump);

    // The longest list here, with the field types deduced from the members. A changed member type
    // therefore changes the registered type without an edit on these lines.
    reg.add<GameEnd>("GameEnd")
        .field("highWall", &GameEnd::highWall)
        .field("rootEnemyCoin", &GameEnd::rootEnemyCoin)
        .field("particleEnemyCoin", &GameEnd::particleEnemyCoin)
        .field("rootMyCoin", &GameEnd::rootMyCoin)
        .field("particleMyCoin", &GameEnd::particleMyCoin)
        .field("routeNode", &GameEnd::routeNode)
        .field("myPerson", &GameEnd::myPerson)
        .field("enemyPerson", &GameEnd::enemyPerson)
        .field("nodeCamera", &GameEnd::nodeCamera)
        .field("realCamera", &GameEnd::realCamera)
        .field("winPosNode", &GameEnd::winPosNode)
        .field("guns", &GameEnd::guns)
        .field("enemyName", &GameEnd::enemyName)
        .field("particleBomb", &GameEnd::particleBomb)
        .field("particle2", &GameEnd::particle2);
    reg.add<GameEndLoader>("GameEndLoader").field("endName", &GameEndLoader::endName);
}
