/*
 * Clears away a stage and prepares for the next one: the start camera goes off, the old stage and
 * its pooled bullets are removed, and a variant asset is requested early.
 */
#include "modes/shared/RunStageHost.h"

#include "engine/res/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/assets/mgrDownload.h"
#include "framework/core/Main.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/ScenePool.h"

void RunStageHost::hideStartCamera() {
    if (!Main::Inst) return;
    if (auto* cam = Main::Inst->mainCamera1.get(); cam && cam->activeInHierarchy()) cam->setActive(false);
}

void RunStageHost::destroy(engine::WeakRef<engine::SceneObject>& stage) {
    if (engine::SceneObject* s = stage.get()) {
        // Tweens go first, while the object they drive still exists.
        engine::Tweens::kill(s);
        s->destroyImmediate();
    }
    stage = {};
}

void RunStageHost::clearBulletPools(const std::string& family) {
    for (int n = 0; n < 100; ++n) {
        ScenePool::clear(GameBullet::poolKey(family, false, n));
        ScenePool::clear(GameBullet::poolKey(family, true, n));
    }
}

void RunStageHost::warmVariant(const std::string& path) {
    if (path.empty()) return;
    // The empty callback ignores the result; only the loading matters.
    mgrDownload::loadRes<engine::Asset>(
        path, [](std::shared_ptr<engine::Asset>) {}, 0);
}
