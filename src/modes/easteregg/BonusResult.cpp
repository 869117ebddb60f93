/*
 * Passes a bonus stage's result to the one installed opener, or logs it and runs the close
 * callback itself.
 */
#include "modes/easteregg/BonusResult.h"

#include "engine/core/Log.h"
#include "framework/core/Timer.h"

namespace {
BonusResult::Opener& opener() {
    static BonusResult::Opener o;
    return o;
}
}  // namespace

void BonusResult::setOpener(Opener o) { opener() = std::move(o); }

void BonusResult::open(bool bWin, int gotCoin, std::function<void()> closeCb) {
    if (opener()) {
        opener()(bWin, gotCoin, std::move(closeCb));
        return;
    }
    engine::Log::info(std::string("bonus stage ") + (bWin ? "won" : "lost") + " (no result screen installed)");
    // The callback still has to run without a screen, because closing is what ends the stage.
    Timer::callLater(1.0f, [cb = std::move(closeCb)]() {
        if (cb) cb();
    });
}
