#pragma once
// Sounds, toasts, dialogs and vibration asked for by the run's scene objects. The game routes them to
// its sound and alert services (setHandlers); until then they are logged. Tests record them.
#include <functional>
#include <string>

class RunFeedback {
  public:
    struct Handlers {
        std::function<void(const std::string& soundId)> playSound;
        std::function<void(const std::string& text)> alertText;
        std::function<void(const std::string& text, std::function<void()> onYes)> alertDialog;
    };
    static void setHandlers(Handlers h);
    static void playSound(const std::string& soundId);
    static void alertText(const std::string& text);
    // A dialog with only a yes button.
    static void alertDialog(const std::string& text, std::function<void()> onYes);
};
