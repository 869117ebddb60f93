#pragma once
// The debug menu: one row per cheat that fits the modes in progress when its layout loaded (the save
// wipe always; normal stages; the challenge's coins, equipment, stage clear, bonus and challenge
// stages; the arena's attack and weapons). A row closes the menu, then runs its cheat. Closing it
// during an arena run resumes the run.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "debug/DebugBase.h"
#include "framework/data/rixa_db.h"

namespace engine::ui {
class Button;
class Component;
class List;
class Text;
}  // namespace engine::ui

class DebugMain : public DebugBase {
  public:
    using Action = std::function<void()>;

    struct BuildInfo {
        std::string buildProjectTime;
        std::string buildResTime;
    };

    // The normal mode's part of the menu, filled by the app (the debug tools do not know that mode):
    // whether a normal run is in progress, and the jump to stage N.
    struct NormalMode {
        std::function<bool()> running;
        std::function<void(int)> enterStage;
    };
    static inline NormalMode normal;

    void Dispose() override;
    std::string getSourceName() override { return "ui://debug/DebugMain"; }
    void getExportNodeNames() override;
    void onLoaded() override;

    void on_click_btnClose();
    // Writes the build times and every remote value into the info box (nothing calls it).
    void fillRixa();
    // The two times of a build_info text (empty when it is damaged or a time is not a text).
    static BuildInfo readBuildInfo(const std::string& buildInfoText);
    // The info text of a build_info text and a field list, the fields in ordinal name order.
    static std::string rixaText(const std::string& buildInfoText, std::vector<db::rixa_db::Field> fields);

    // The menu's labels in order, and a press of the row with that label (false when none has it).
    const std::vector<std::string>& labels() const { return labels_; }
    bool press(const std::string& label);

    engine::ui::Button* btnClose = nullptr;
    engine::ui::Component* scrollInfo = nullptr;
    engine::ui::Text* textScroll = nullptr;
    engine::ui::List* btnList = nullptr;
    engine::ui::Text* fpsText = nullptr;

  private:
    void buildTable();
    void add(const std::string& label, Action action);
    void runRow(int index);

    std::map<std::string, Action> actions_;
    std::vector<std::string> labels_;
};
