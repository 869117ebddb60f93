/*
 * Swings a cursor between its starting x and 0, one second each way, and turns the place where it
 * is stopped into a zone index.
 */
#include "ui/common/CustomRaidBar.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

void CustomRaidBar::getExportNodeNames() { spriteCuser = getChildAs<engine::ui::Image>("cc_spriteCuser"); }

void CustomRaidBar::onCreate() {
    if (!spriteCuser) return;
    engine::WeakRef<engine::ui::Image> r(spriteCuser);
    tween = engine::Tweens::to<float>([r] { return r ? r->x() : 0.0f; },
                                      [r](const float& x) {
                                          if (r) r->setX(x);
                                      },
                                      0.0f, 1.0f);
    tween->setEase(engine::Ease::InOutSine).setLoops(1000, engine::LoopType::Yoyo).setTarget(spriteCuser);
}

int CustomRaidBar::stop() {
    if (tween) tween->kill();
    float x = spriteCuser ? spriteCuser->x() : 0;
    for (int i = 0; i < 5; ++i) {
        // Zones hold upper limits: x 130 gives 2, as 195 is the first above it; exactly 55 gives
        // 1. From 335 on, the last zone counts.
        if (zones[i] > x) return i;
    }
    return 4;
}
