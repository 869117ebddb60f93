#pragma once
// The common body of the HUD counters of every mode: a number with an icon, the Amount property, the
// rolling number and the fly-in of gains onto the icon.
#include <any>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Node;
class Text;
}  // namespace engine::ui

class CustomItemCounter : public CustomComponent {
  public:
    // How a gain flies in (one row of the counters' table).
    struct FlyIn {
        int minIcons = 1;
        int maxIcons = 6;
        std::string iconUrl;
        float iconScale = 1;
        float iconPulse = 1.1f;  // 0: no pulse
        bool pulseLabel = true;
        bool sound = true;
        bool secondJump = false;  // burstOutAndJumpTo2 instead of burstOutAndJumpTo1
    };

    // One fly-in of pooled icons on the UI_TOP layer, shared by every counter and dialog.
    struct FlyIcons {
        std::string iconUrl;
        int count = 1;
        float endScale = 1;
        std::string poolKey = "IconAnim";
        bool secondJump = false;
        // Set: the icons fly inside the panel holding this node, under any dialog opened over it
        // (a run's HUD), instead of over every panel.
        const engine::ui::Node* inPanelOf = nullptr;
        float alpha = 1;  // while they fly
    };
    // count icons from one root-space point to another; onArrive after each lands (icons outlive the
    // caller, so onArrive must check what it touches). Returns how many flew.
    static int flyIcons(const FlyIcons& icons, glm::vec2 from, glm::vec2 to, std::function<void()> onArrive = {});

    // The stored amount of an item (its starting amount without an item store) and whether an
    // "ITEM_CHANGE" payload names it.
    static int itemAmount(const std::string& itemId);
    // The fly-in of the power counters: 3 to 5 icons of the power item "10", ending at 0.7, silent.
    static FlyIn powerFlyIn();
    static bool isItemChange(const std::any& data, const std::string& itemId);

    int Amount() const { return amount; }
    void setAmount(int value) {
        amount = value;
        fillData(value);
    }
    virtual void fillData(int value) = 0;
    // Tweens the shown number to toNum in 0.5 s.
    void actionToNum(int toNum);
    // Icons from a root-space point onto the icon, then the number rolls to allCoin.
    void showAddCoinEffect(glm::vec3 from, int addNum, int allCoin);
    glm::vec2 getIconGlobalPos() const;
    // Sound "10002", at most once per 0.05 s.
    void playSound();
    void dispose() override;

    int amount = 0;
    float lastPlaySoundTime = -1;
    // A run HUD's counter: its own fly-ins stay in its panel, under the dialogs over the run, and fly
    // see-through so the road reads under them.
    bool flyUnderDialogs = false;
    static constexpr float kRunFlyAlpha = 0.55f;
    engine::ui::Node* nodeIcon = nullptr;
    engine::ui::Text* labelNum = nullptr;

  private:
    int shown_ = 0;
    bool hasShown_ = false;

  protected:
    // The counter's own icons alone, pulsing and sounding as each lands.
    void flyIcons(glm::vec3 from, int addNum);
    void bindCounter(const char* prefix);
    virtual FlyIn flyIn() const = 0;
    // Called once the rolled number has arrived.
    virtual void afterRoll() {}
    void writeLabel(int value);
    // A roll starts from the number on show (Amount may hold the -1 that asks for the stored one).
    int rollStart() const;
    virtual std::string format(int value) const { return std::to_string(value); }
};
