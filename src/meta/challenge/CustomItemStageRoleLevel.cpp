/*
 * Draws the role-level bar in two steps: roleLevelState() gathers the level, points and table, and
 * fillOf() turns them into an icon, a percent and a tween flag without touching a widget.
 * fillData() applies the result on creation, on the wrong-way message and when icons fly in, so
 * the bar is recomputed from the state and not added to. The tween has the progress bar as its
 * target, which lets a new fill or a reset kill the one still running.
 */
#include "meta/challenge/CustomItemStageRoleLevel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ProgressBar.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/ObjExtentions.h"
#include "framework/data/db.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/CustomItemCounter.h"
#include "modes/shared/RunFeedback.h"
#include "ui/common/IconAnim.h"

void CustomItemStageRoleLevel::getExportNodeNames() {
    progressRoleLevel = dynamic_cast<engine::ui::ProgressBar*>(getChild("CC_progressRoleLevel"));
    loaderLevelIcon = dynamic_cast<engine::ui::Loader*>(getChild("CC_loaderLevelIcon"));
    nodeIcon = getChild("cc_nodeIcon");
}

void CustomItemStageRoleLevel::onCreate() {
    fillData();
    // The demon way swaps the icons at once.
    KVEventDispatcher::RegisterEvent(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE, this,
                                     [this](const std::any&) { fillData(); });
}

void CustomItemStageRoleLevel::dispose() {
    // The registered handler captures this, so it has to go before the widget does.
    KVEventDispatcher::RemoveEvent(this);
    CustomComponent::dispose();
}

RoleLevelState CustomItemStageRoleLevel::challengeState() {
    const auto* map = db::get_challenge_role_level_up_db_map();
    return RoleLevelState::of(map ? static_cast<int>(map->size()) : 0, mgrChallengeGame::roleLevel,
                              mgrChallengeGame::roleLevelPoint, mgrChallengeGame::bWrongWay,
                              mgrChallengeGame::getCurrRoleLvData(),
                              [](int id) { return db::get_challenge_role_level_up_db(std::to_string(id)); });
}

RoleLevelFill CustomItemStageRoleLevel::fillOf(const RoleLevelState& s) {
    RoleLevelFill f;
    auto iconOf = [&s](const RoleLevelStep& r) {
        return s.bWrongWay ? r.modaoLevelNameIcon : r.levelNameIcon;
    };
    // The bar works toward the level after the current one: with 10 rows, level 3 reads row 4,
    // while level 9 asks for row 10, finds none and shows full.
    int n = std::min(s.rowCount, s.roleLevel + 1);
    std::optional<RoleLevelStep> next = s.rowOf ? s.rowOf(n) : std::nullopt;
    if (!next) {
        // The table is keyed from "0": at the top level n is one past the last id.
        if (s.current) f.icon = iconOf(*s.current);
        f.percent = 100;
        return f;
    }
    f.icon = iconOf(*next);
    // Without points the percent stays 0 and the tween flag false, so the bar is set empty at
    // once.
    if (s.roleLevelPoint <= 0) return f;
    int from = s.current ? s.current->point : 0;
    // With the current level at 100 points and the next at 300, a run with 150 points gives (150 -
    // 100) / 200 = 25 percent.
    int span = next->point - from;
    // Two levels at the same points leave no step to fill: the bar is full.
    f.percent =
        span > 0 ? std::clamp(static_cast<float>(s.roleLevelPoint - from) / static_cast<float>(span) * 100.f,
                              0.f, 100.f)
                 : 100.f;
    f.tween = span > 0 || !s.equalStepAtOnce;
    return f;
}

void CustomItemStageRoleLevel::fillData() {
    RoleLevelFill f = fillOf(roleLevelState());
    if (loaderLevelIcon) {
        // Asked again: the icon package may have arrived since the last ask.
        if (loaderLevelIcon->url() == f.icon) loaderLevelIcon->setUrl("");
        loaderLevelIcon->setUrl(f.icon);
    }
    if (!progressRoleLevel) return;
    // A tween still running would go on writing its old values over the new fill.
    engine::Tweens::kill(progressRoleLevel);
    if (!f.tween) {
        progressRoleLevel->setValue(f.percent);
        return;
    }
    // The tween holds the bar weakly, so a step that comes after the bar is gone does nothing.
    engine::WeakRef<engine::ui::ProgressBar> bar(progressRoleLevel);
    engine::Tweens::value(static_cast<float>(progressRoleLevel->value()), f.percent, kTweenTime,
                          [bar](float v) {
                              if (auto* b = bar.get()) b->setValue(v);
                          })
        ->setTarget(progressRoleLevel);
}

void CustomItemStageRoleLevel::showChangeCoinEff(glm::vec3 from, int addNum, int) {
    // They land at half size; they fly see-through, so the hero's number and the road read under them,
    // and under any dialog over the run.
    CustomItemCounter::FlyIcons icons{"ui://base/imageDaoheng", std::clamp(addNum, 1, 6), 0.5f, IconAnim::POOL_KEY,
                                      false, this, CustomItemCounter::kRunFlyAlpha};
    CustomItemCounter::flyIcons(icons, glm::vec2(from), getIconGlobalPos());
    fillData();
}

glm::vec2 CustomItemStageRoleLevel::getIconGlobalPos() const {
    return ObjExtentions::GetGlobalPosition(nodeIcon ? nodeIcon : static_cast<const engine::ui::Node*>(this));
}

void CustomItemStageRoleLevel::playSound() {
    float t = static_cast<float>(engine::Engine::instance().clock().time());
    // Calls within 0.05 seconds of the last sound played are dropped, which thins out a burst. The
    // start value -1 lets the first call through.
    if (lastPlaySoundTime >= 0 && t - lastPlaySoundTime <= 0.05f) return;
    lastPlaySoundTime = t;
    RunFeedback::playSound("10002");
}

void CustomItemStageRoleLevel::resetValue() {
    if (!progressRoleLevel) return;
    // Killed first, or the running tween would fill the bar again after the reset.
    engine::Tweens::kill(progressRoleLevel);
    progressRoleLevel->setValue(0);
}
