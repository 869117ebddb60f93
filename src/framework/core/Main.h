#pragma once
// The entry component on the persistent root object: starts the SDK bridge and the asset manifest,
// waits for portrait orientation, sets up the UI and runs the splash scene. Its only per-frame work is
// the message bus drain. Every manager component of the game is added to its object.
#include <functional>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class Main : public engine::Component {
  public:
    static Main* Inst;
    static bool isInited;
    // Tells whether the screen is in portrait orientation (default: the UI root's screen is taller
    // than wide).
    static std::function<bool()> isPortrait;

    // What startGame runs once the design size and the director are set: the app's registrations and
    // the splash scene (set by the composition root; unset, the game stops there).
    static inline std::function<void()> onStartGame;

    // Creates the root object "Main" with its Main component (the game executable calls this once).
    static Main* createEntry();
    // Forgets the live Main (tests).
    static void reset();

    void start() override;
    void update() override;
    void onDestroy() override;

    void checkOrientation();
    void startLater(float time);
    void startGame();

    engine::WeakRef<engine::SceneObject> mainCamera1;
    engine::WeakRef<engine::SceneObject> mainDirectionalLight;

    // Bounds of the start-up waits, in seconds of game time.
    static constexpr double kManifestWaitLimit = 10.0;
    static constexpr double kPortraitWaitLimit = 3.0;

  private:
    enum class Stage { Idle, WaitManifest, WaitPortrait, WaitStart, Started };
    void onManifestLoaded();

    Stage stage_ = Stage::Idle;
    double deadline_ = 0;
    double nextCheck_ = 0;
    double waitUntil_ = 0;
    int drainHook_ = 0;
    bool inert_ = false;
};
