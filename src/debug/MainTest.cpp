/*
 * Runs a small loading test in two asynchronous steps: StartGame sets up a delay, and when that
 * ends the template is requested and one copy is placed. Each outcome is logged.
 */
#include "debug/MainTest.h"

#include "engine/core/Log.h"
#include "engine/prefab/Prefab.h"
#include "engine/res/TemplateAsset.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "framework/assets/ResLoader.h"

void MainTest::awake() {
    if (object()) object()->addComponent<MainTestMark>();
}

void MainTest::StartGame() {
    engine::WeakRef<MainTest> self(this);
    engine::Tweens::delay(kWait, [self] {
        // The weak reference covers a component destroyed during the wait; the load is then never
        // requested.
        if (!self) return;
        engine::Log::info("---> time out");
        ResLoader::loadRes<engine::TemplateAsset>(kSphereKey,
                                                  [](std::shared_ptr<engine::TemplateAsset> asset) {
                                                      // A failed load arrives as a null asset. The
                                                      // callback captures nothing, so it does not depend
                                                      // on the component still being there.
                                                      if (!asset) {
                                                          engine::Log::info("loaded fail");
                                                          return;
                                                      }
                                                      engine::Prefab::instantiateAsset(*asset);
                                                      engine::Log::info("loaded suc");
                                                  });
    })->setTarget(this);
}
