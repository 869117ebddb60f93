#pragma once
// The run's role-level bar: the name image of the level the player works toward and the share of
// the way from the current level's threshold to the next one; role points won fly in as icons. The
// fill reads its levels through roleLevelState(), so another role table (the arena's) derives and
// gives its own.
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Loader;
class Node;
class ProgressBar;
}  // namespace engine::ui

// One row of a role level table, as the bar reads it.
struct RoleLevelStep {
    int point = 0;
    std::string levelNameIcon;
    std::string modaoLevelNameIcon;
};

// What the bar is filled from: the table (keyed "0", "1", ...) and the run's level and points.
struct RoleLevelState {
    int rowCount = 0;
    int roleLevel = 0;
    int roleLevelPoint = 0;
    bool bWrongWay = false;
    // The row reached by the points (none without a table).
    std::optional<RoleLevelStep> current;
    std::function<std::optional<RoleLevelStep>(int id)> rowOf;
    // A full bar from two levels at equal points is set at once instead of tweened there (the arena's).
    bool equalStepAtOnce = false;

    // The state over a role table of rows with point, levelNameIcon and modaoLevelNameIcon; rowOfId
    // gives the row of an id (null without one).
    template <class Row, class RowOfId>
    static RoleLevelState of(int rowCount, int level, int points, bool wrongWay, const Row* current,
                             RowOfId rowOfId) {
        RoleLevelState s;
        auto step = [](const Row& r) { return RoleLevelStep{r.point, r.levelNameIcon, r.modaoLevelNameIcon}; };
        s.rowCount = rowCount;
        s.roleLevel = level;
        s.roleLevelPoint = points;
        s.bWrongWay = wrongWay;
        if (current) s.current = step(*current);
        s.rowOf = [step, rowOfId](int id) -> std::optional<RoleLevelStep> {
            if (const Row* r = rowOfId(id)) return step(*r);
            return std::nullopt;
        };
        return s;
    }
};

// What the bar shows: the icon, the bar's percent and whether it tweens there.
struct RoleLevelFill {
    std::string icon;
    float percent = 0;
    bool tween = false;
};

class CustomItemStageRoleLevel : public CustomComponent {
  public:
    static constexpr const char* URL = "ui://challengeMain/CustomItemStageRoleLevel";
    static constexpr float kTweenTime = 0.5f;

    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onCreate() override;
    void dispose() override;

    void fillData();
    // Icons (1 to 6) from a root-space point onto the icon node, and the bar refilled at once.
    void showChangeCoinEff(glm::vec3 from, int addNum, int allCoin);
    glm::vec2 getIconGlobalPos() const;
    void playSound();
    void resetValue();

    // The bar of a state: the next level's icon and the share of its step; the top level full.
    static RoleLevelFill fillOf(const RoleLevelState& s);
    // The challenge run's state (mgrChallengeGame and challenge_role_level_up_db).
    static RoleLevelState challengeState();

    engine::ui::ProgressBar* progressRoleLevel = nullptr;
    engine::ui::Loader* loaderLevelIcon = nullptr;
    engine::ui::Node* nodeIcon = nullptr;
    float lastPlaySoundTime = -1;

  protected:
    // The levels the bar reads; a widget over another table overrides it.
    virtual RoleLevelState roleLevelState() const { return challengeState(); }
};
