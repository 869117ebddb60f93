/*
 * Declares one class whose methods and fields are static, so callers need no instance and the
 * state is shared by the whole program. Callers hand in what should follow an alert as Action
 * callbacks. The fields for currency position, down-text icon and its timer are public inline
 * statics, so a change made through one caller is seen by the others.
 */
#pragma once
// The one alert service: toasts, yes/no and advertisement-offer dialogs, item tip icons, flashes,
// UI effects, number pop-ups and the pooled fly-in icon operations.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class Node;
}
// Forward declarations are enough here: the header holds IconAnim by pointer and Timer by
// shared_ptr, and neither needs the full type for that.
class Timer;
class IconAnim;

class mgrAlert {
  public:
    using Action = std::function<void()>;

    static void alertText(const std::string& text);
    // "{0}"-style formatting.
    static void alertFmtText(const std::string& fmt, const std::vector<std::string>& obj);
    static void alertNoEnough(const std::string& itemId);
    // Leaving out onNo gives an empty std::function. Calling an empty one throws
    // std::bad_function_call, so it has to be tested before use.
    static void alertDialog(const std::string& desc, Action onYes, Action onNo = nullptr,
                            bool bOnlyShowYes = false);
    static void alertAdDialog(const std::string& desc, const std::string& advName, Action onYes,
                              Action onNo = nullptr);
    static void alertItemTipIcon(const std::string& itemId, int amount, glm::vec2 gPos);
    static void alertSuit(const std::string& suitId);
    static void playBlackFlash(float time, Action startDelayCallback);
    static void playPhotoFlash();
    static void alertUiEffect(const std::string& url, glm::vec3 pos, float time = 0);
    static void alertNumber(glm::vec3 screenPos);

    static void burstOutAndJumpTo(const std::string& url, float time, glm::vec3 from, glm::vec3 to,
                                  float scale, Action callback = nullptr);
    static void bezierTo(const std::string& url, float time, glm::vec3 from, glm::vec3 to, float scale,
                         Action callback = nullptr);
    static void alertCoinToCurrency(float time, engine::ui::Node* obj, int count);
    static void alertCoinToCurrency(float time, glm::vec2 from, int count);
    static void alertDownText(int textIdx);

    // Fills the services' alert hooks (toast, yes/no dialog).
    static void installServiceHooks();
    // Forgets the shared down-text icon (tests).
    static void reset();

    static inline glm::vec2 currencyWorldPos{0, 0};
    // A raw pointer does not keep the icon alive and does not turn null when the icon is
    // destroyed.
    static inline IconAnim* downTextIcon = nullptr;
    static inline std::shared_ptr<Timer> downTextIconTimer;

  private:
    static void flash(float inTime, float holdTime, float outTime, bool black, Action atFull);
};
