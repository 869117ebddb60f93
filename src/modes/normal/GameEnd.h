#pragma once
// The end-of-stage duel: the hero walks its route to the coin wall, both sides stack their coins
// against a wall of 48 numbers, the camera rises with the stacks, and the winner walks to the winning
// spot before "GAME_OVER".
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "modes/shared/RunAssets.h"

namespace engine {
class SceneObject;
class TextMesh;
}  // namespace engine
namespace db {
struct stage_db;
}

class GameEnd : public engine::Component {
  public:
    using ObjRef = engine::WeakRef<engine::SceneObject>;

    ObjRef highWall;
    ObjRef rootEnemyCoin;
    ObjRef particleEnemyCoin;
    ObjRef rootMyCoin;
    ObjRef particleMyCoin;
    RunAssets::TemplatePtr perfabCoin;  // the coin block, loaded at start
    ObjRef routeNode;
    ObjRef myPerson;
    ObjRef enemyPerson;
    ObjRef nodeCamera;
    ObjRef realCamera;
    ObjRef winPosNode;
    std::vector<ObjRef> guns;
    engine::WeakRef<engine::TextMesh> enemyName;
    ObjRef particleBomb;  // the blast model, copied for each blast
    std::string particle2 = "Assets/Artist/effect/prefab/fx_jinbi_star_03.prefab";

    static constexpr const char* FONT_KEY = "Assets/Game/res/prefab/font/font1.prefab";
    static constexpr const char* COIN_KEY = "Assets/Game/res/prefab/map/endCoin.prefab";
    static constexpr int kWallCount = 48;
    static constexpr float kCellHeight = 0.898f;
    static constexpr float kBlockHeight = 0.14f;
    static constexpr float kBlockDelay = 0.015f;
    static constexpr float kWalkSpeed = 3;

    void start() override;
    void runToMyPos(int myCoinNum);
    void playEndCoin(int myCoinNum, int enemyNum);
    void refreshGunsActive(int bulletPower);

    // Blocks of a stack that reaches the wall number of coins (at most the wall's height).
    static int blockCount(int coins, int cellWorth);

  private:
    const db::stage_db* stageRow() const;
    void buildWall(const RunAssets::TemplatePtr& font);
    int stackCoins(int coins, engine::SceneObject* root, engine::SceneObject* particle);
    void placeBomb(const glm::vec3& cameraPoint);
    void finish(bool win, int myCoinNum);
};
