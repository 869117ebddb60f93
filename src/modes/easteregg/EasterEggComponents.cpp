/*
 * Ties the string names used by templates to the bonus stages' component types and their members,
 * so that a stage's objects can be filled from data. A second, separate step provides the power
 * counter's widget and installs the function that opens the win or lose screen when a stage ends.
 * Both work on shared registries and keep no state of their own.
 */
#include "modes/easteregg/EasterEggComponents.h"

#include "engine/prefab/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "framework/core/Director.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "modes/easteregg/BonusResult.h"
#include "modes/easteregg/CustomItemPowerEasterEgg.h"
#include "modes/easteregg/EasterEggGates.h"
#include "modes/easteregg/GameFollowerChallengeEasterEgg.h"
#include "modes/easteregg/GameObstacleHitChallengeEasterEgg.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/easteregg/GamePlayerParentChallengeEasterEgg.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/CustomNumberScript.h"

// Each add() names a type, and the chained field() calls pair a name with a pointer to a member.
// The names are plain strings the compiler cannot check: renaming a member in C++ leaves them
// untouched, while a name changed here no longer matches data written with the old one.
void registerEasterEggComponents() {
    using Ref = engine::WeakRef<engine::SceneObject>;
    using Hero = GamePlayerChallengeEasterEgg;
    engine::ComponentRegistry& reg = engine::ComponentRegistry::instance();
    // mainCamera is bound as a Camera component, the others around it as scene objects; start()
    // and lateUpdate() reach the camera's own object through the component.
    reg.add<Hero>("GamePlayerChallengeEasterEgg")
        .field<engine::WeakRef<engine::SceneObject>>("customShadowObject", &Hero::customShadowObject)
        .field<engine::WeakRef<engine::Camera>>("mainCamera", &Hero::mainCamera)
        .field<engine::WeakRef<engine::SceneObject>>("feijian", &Hero::feijian)
        .field("basketballRoot", &Hero::basketballRoot)
        .field("GunPosArr", &Hero::GunPosArr)
        .field<int>("bulletPower", &Hero::bulletPower)
        .field<int>("bulletNum", &Hero::bulletNum)
        .field<int>("bulletRangeLevel", &Hero::bulletRangeLevel)
        .field<int>("bulletRateLevel", &Hero::bulletRateLevel);
    using Rail = GamePlayerParentChallengeEasterEgg;
    reg.add<Rail>("GamePlayerParentChallengeEasterEgg")
        .field("playerRef", &Rail::playerRef)
        .field("posNodeRoot", &Rail::posNodeRoot)
        .field("nodeCamera", &Rail::nodeCamera)
        .field("obstacleTop", &Rail::obstacleTop)
        .field<float>("speedForward", &Rail::speedForward);
    using Pad = MoveControllerChallengeEasterEgg;
    reg.add<Pad>("MoveControllerChallengeEasterEgg")
        .field<Ref>("controllerBg", &Pad::controllerBg)
        .field<Ref>("controllerBtn", &Pad::controllerBtn)
        .field<Ref>("target", &Pad::target);
    using Pillar = GameObstacleHitChallengeEasterEgg;
    // deadAddPower is what doHurt() pays the hero when the pillar's hp reaches 0, so balance
    // changes belong in the template's value.
    reg.add<Pillar>("GameObstacleHitChallengeEasterEgg")
        .field<Ref>("turnItem", &Pillar::turnItem)
        .field<Ref>("topItem", &Pillar::topItem)
        .field<std::vector<Ref>>("bedItems", &Pillar::bedItems)
        .field<Ref>("numberScript", &Pillar::numberScript)
        .field<int>("initHp", &Pillar::initHp)
        .field<int>("deadAddPower", &Pillar::deadAddPower)
        .field<int>("topItemId", &Pillar::topItemId)
        .field<int>("bedNum", &Pillar::bedNum);
    using Follower = GameFollowerChallengeEasterEgg;
    // The follower class has an empty body, so these four members are inherited from SquadFollower
    // with the bonus policy; renaming one there breaks this registration.
    reg.add<Follower>("GameFollowerChallengeEasterEgg")
        .field<Ref>("roleObject", &Follower::roleObject)
        .field<Ref>("weaponObject", &Follower::weaponObject)
        .field<std::vector<Ref>>("guns", &Follower::guns)
        .field<Ref>("hand", &Follower::hand);
    reg.add<GamePropBaseBulletNumChallengeEasterEgg>("GamePropBaseBulletNumChallengeEasterEgg")
        .field("addNum", &GamePropBaseBulletNumChallengeEasterEgg::addNum)
        .field("levelPoint", &GamePropBaseBulletNumChallengeEasterEgg::levelPoint)
        .field("bulletId", &GamePropBaseBulletNumChallengeEasterEgg::bulletId);
    reg.add<GamePropBulletNumChallengeEasterEgg>("GamePropBulletNumChallengeEasterEgg")
        .field("addNum", &GamePropBulletNumChallengeEasterEgg::addNum)
        .field("bulletId", &GamePropBulletNumChallengeEasterEgg::bulletId);
    using Range = GamePropBulletRangeChallengeEasterEgg;
    using Rate = GamePropBulletRateChallengeEasterEgg;
    using Level = GamePropLevelChallengeEasterEgg;
    // bAdd and skillName are declared in the level-gate base, so &Level::bAdd has the type bool
    // Level::*. The cast turns it into a pointer to a member of Range, the type being registered;
    // going from base to derived is a conversion the language allows.
    reg.add<Range>("GamePropBulletRangeChallengeEasterEgg")
        .field("bAdd", static_cast<bool Range::*>(&Level::bAdd))
        .field("skillName", static_cast<std::string Range::*>(&Level::skillName));
    // The rate gate is a type of its own and needs its own casts, although it inherits the same
    // two members. What sets it apart from the range gate is the hero level and the effect ids its
    // act() passes on.
    reg.add<Rate>("GamePropBulletRateChallengeEasterEgg")
        .field("bAdd", static_cast<bool Rate::*>(&Level::bAdd))
        .field("skillName", static_cast<std::string Rate::*>(&Level::skillName));
    // Only the points are a field. The power this gate gives is read from the row of the level
    // reached, so it is tuned in the table.
    reg.add<GameRoleLevelChallengeEasterEgg>("GameRoleLevelChallengeEasterEgg")
        .field("levelPoint", &GameRoleLevelChallengeEasterEgg::levelPoint);
    // The floating damage number's template draws with it; whichever mode registers it first.
    if (!reg.has("CustomNumberScript"))
        reg.add<CustomNumberScript>("CustomNumberScript")
            .field("numberWidth", &CustomNumberScript::numberWidth)
            .field("xGap", &CustomNumberScript::xGap)
            .field("numberValue", &CustomNumberScript::numberValue)
            .field("fontScale", &CustomNumberScript::fontScale);
}

void registerEasterEggWidgets() {
    RegisterFui::provide<CustomItemPowerEasterEgg>(CustomItemPowerEasterEgg::URL);
    // A bonus stage ends through the challenge result screens in their bonus form.
    BonusResult::setOpener([](bool bWin, int gotCoin, std::function<void()> closeCb) {
        // The two screens take different context types, so the fields are filled in each branch.
        // closeCb has to reach the panel: on a death, the callback doDead() hands to BonusResult
        // is what sends the game-over event and resets the role level.
        if (bWin) {
            PanelChallengeWinGameContext ctx;
            ctx.bEasterEggStage = true;
            ctx.closeCb = std::move(closeCb);
            ctx.gotCoin = gotCoin;
            Director::openPanelByWait<PanelChallengeWinGame>(ctx);
        } else {
            PanelChallengeLoseGameContext ctx;
            ctx.bEasterEggStage = true;
            ctx.closeCb = std::move(closeCb);
            ctx.gotCoin = gotCoin;
            Director::openPanelByWait<PanelChallengeLoseGame>(ctx);
        }
    });
}
