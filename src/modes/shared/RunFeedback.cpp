/*
 * Passes sounds, toasts and dialogs to whichever handler is set, and writes a log line in place of
 * a missing one. Each of the three handlers is checked on its own, so a partly filled set works.
 */
#include "modes/shared/RunFeedback.h"

#include "engine/core/Log.h"

namespace {
RunFeedback::Handlers& handlers() {
    static RunFeedback::Handlers h;
    return h;
}
}  // namespace

void RunFeedback::setHandlers(Handlers h) { handlers() = std::move(h); }

void RunFeedback::playSound(const std::string& soundId) {
    if (soundId.empty()) return;
    if (handlers().playSound) {
        handlers().playSound(soundId);
    } else {
        engine::Log::debug(engine::str("sound ", soundId));
    }
}

void RunFeedback::alertText(const std::string& text) {
    if (handlers().alertText) {
        handlers().alertText(text);
    } else {
        engine::Log::info(engine::str("toast: ", text));
    }
}

void RunFeedback::alertDialog(const std::string& text, std::function<void()> onYes) {
    if (handlers().alertDialog) {
        // The handler takes over onYes here; nothing in this class calls it afterwards.
        handlers().alertDialog(text, std::move(onYes));
    } else {
        // Without a dialog service the run must not stay paused.
        engine::Log::info(engine::str("dialog: ", text));
        if (onYes) onYes();
    }
}
