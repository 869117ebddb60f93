#pragma once
// The test scene's script: StartGame waits 3 s of game time, then loads the sphere template and places
// one copy of it in the scene. Nothing in the game starts it.
#include "engine/scene/Component.h"

// The empty component MainTest puts beside itself.
class MainTestMark : public engine::Component {};

class MainTest : public engine::Component {
  public:
    static constexpr const char* kSphereKey = "Assets/Res/Model/Sphere.prefab";
    static constexpr float kWait = 3.0f;

    void awake() override;
    void update() override {}
    void StartGame();
};
