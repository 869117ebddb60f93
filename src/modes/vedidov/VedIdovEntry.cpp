/*
 * Takes the arena from entry to end around one shared EntryState. Entering registers the message
 * handlers and loads the stage template; once it is there, an older stage is left, the run's
 * values are reset, the new stage is placed and the skill pick opens. Closing the pick starts the
 * run and shows the role-level bar. Messages drive the rest: the squad's countdown, points flying
 * into the bar, and the end of the run, which reports the result, removes the stage and returns to
 * the main panel.
 */
#include "modes/vedidov/VedIdovEntry.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Package.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Main.h"
#include "framework/core/MSG.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/services/GameStatistics.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GamePlayerAddRoleLevelPointData.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunSky.h"
#include "modes/vedidov/CustomItemStageRoleLevelVedIdov.h"
#include "modes/vedidov/VedIdovComponents.h"
#include "modes/vedidov/VedIdovPanels.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/base/ToolsUI.h"
#include "ui/common/ModeLauncher.h"
#include "ui/common/PanelMain.h"

using M = mgrChallengeVedIdovGame;

namespace {
constexpr const char* LEVEL_NAME = "52001";

struct EntryState : IEventListener {
    // Weak, so running() turns false as soon as the stage object is gone, whoever destroyed it.
    engine::WeakRef<engine::SceneObject> stage;
    // The number of the latest stage load; a template that arrives under an older number is
    // dropped.
    int loadId = 0;
    bool listening = false;
    std::shared_ptr<Timer> squadTimer;
    engine::WeakRef<CustomItemStageRoleLevelVedIdov> roleLevelBar;
    bool isListenerValid() override { return true; }
};
// Built on first use and kept at one address, which serves as the listener's identity when
// handlers are registered and removed.
EntryState& st() {
    static EntryState s;
    return s;
}

// Stops the clock only. weaponCountDownTime keeps its value, so a caller that ends the squad's
// time must clear it too. Without a timer nothing happens.
void stopSquadCountDown() {
    auto& s = st();
    if (s.squadTimer) s.squadTimer->stop();
    s.squadTimer.reset();
}

// The squad's time: 20 s from the advertisement, 10 s from a ball (never lowered), counted down once
// a second; at 0 the squad leaves.
void onAddWeapon(const std::any& data) {
    bool ad = eventValue<bool>(data, false);
    // The larger time wins and times do not add up: with 15 s left a ball keeps 15, while the
    // advertisement makes it 20.
    M::weaponCountDownTime = std::max(M::weaponCountDownTime, ad ? 20 : 10);
    // The old loop must go first, or two would run together and take off two seconds each second.
    stopSquadCountDown();
    st().squadTimer = Timer::callLoop(1.0f, [](Timer& t) {
        M::weaponCountDownTime -= 1;
        if (M::weaponCountDownTime > 0) return;
        t.stop();
        KVEventDispatcher::DispatchEvent(BASE_MSG::GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE);
    });
}

// The message may come from elsewhere than the countdown, so the timer is stopped here as well.
void onRemoveWeapon() {
    stopSquadCountDown();
    M::weaponId = 0;
}

// The role-level bar over the run, filled afresh at each start.
void showRoleLevelBar() {
    if (CustomItemStageRoleLevelVedIdov* bar = st().roleLevelBar.get()) {
        bar->fillData();
        return;
    }
    ResLoader::loadFuiPackageAsync("Assets/Game/fgui/challengeMain/challengeMain", [](bool ok) {
        auto& s = st();
        // Checked again because the package loads later: by then the stage may be gone, or another
        // call may already have placed the bar.
        if (!ok || !s.stage || s.roleLevelBar) return;
        auto obj = engine::ui::Package::createObjectFromUrl(CustomItemStageRoleLevelVedIdov::URL);
        auto* w = dynamic_cast<CustomItemStageRoleLevelVedIdov*>(obj.get());
        if (!w) return;
        // Until here obj owns the object, so one of the wrong type is freed on return. Released
        // only now, it passes to the layer.
        obj.release();
        w->setXY(108, 120);
        s.roleLevelBar = engine::WeakRef<CustomItemStageRoleLevelVedIdov>(
            Director::getLayer(PANEL_LAYER::UI)->add(std::unique_ptr<CustomItemStageRoleLevelVedIdov>(w)));
    });
}

void hideRoleLevelBar() {
    auto& s = st();
    // The layer owns the bar, so clearing the weak reference alone would leave it on screen.
    if (CustomItemStageRoleLevelVedIdov* bar = s.roleLevelBar.get()) bar->dispose();
    s.roleLevelBar = {};
}

// Points won fly from the hero's place on screen into the bar.
void onRoleLevelPoints(const std::any& data) {
    CustomItemStageRoleLevelVedIdov* bar = st().roleLevelBar.get();
    if (!bar) return;
    // The message comes in two forms: the full data with a place and a total, or a bare number of
    // points, handled below from the stage centre with the manager's total.
    if (const auto* d = eventData<GamePlayerAddRoleLevelPointData>(data)) {
        glm::vec3 from = d->camera ? ToolsUI::worldToUIScreenPoint(d->hitPos, d->camera)
                                   : glm::vec3(ToolsUI::stageCenter(), 0);
        bar->showChangeCoinEff(from, d->addPoint, d->allPoint);
        return;
    }
    bar->showChangeCoinEff(glm::vec3(ToolsUI::stageCenter(), 0), eventValue<int>(data, 0), M::roleLevelPoint);
}

void onGameOver(const std::any& data) {
    // doStartVedIdovGame raises this flag and the lines below clear it, so a second end message
    // for the same run does nothing.
    if (!mgrChallengeGame::bVedIdovStage) return;
    const GameEndData* end = eventData<GameEndData>(data);
    bool collision = end && end->bCollision;
    // Only a collision is reported as "0"; a message without end data counts as "1".
    GameStatistics::statisOnStageEnd(LEVEL_NAME, "0", collision ? "0" : "1");
    RunFeedback::alertText("本局得分 " + std::to_string(M::gotScore));
    mgrChallengeGame::bVedIdovStage = false;
    // leave() does not touch the squad's time, so the clock and its remaining seconds are cleared
    // here.
    stopSquadCountDown();
    M::weaponCountDownTime = 0;
    hideRoleLevelBar();
    VedIdovEntry::leave();
    Director::openPanel<PanelMain>();
}

// Registers once until reset() clears the flag; otherwise each new entry would add the handlers
// again and one message would run them several times.
void listen() {
    auto& s = st();
    if (s.listening) return;
    s.listening = true;
    KVEventDispatcher::RegisterEvent(MSG::GAME_OVER_CHALLENGE, &s, [](const std::any& d) { onGameOver(d); });
    KVEventDispatcher::RegisterEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, &s,
                                     [](const std::any& d) { onAddWeapon(d); });
    KVEventDispatcher::RegisterEvent(BASE_MSG::GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE, &s,
                                     [](const std::any&) { onRemoveWeapon(); });
    KVEventDispatcher::RegisterEvent(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, &s,
                                     [](const std::any& d) { onRoleLevelPoints(d); });
}
}  // namespace

void VedIdovEntry::enter() {
    listen();
    GameStatistics::statisCommonEvent("52004", "0", "0");
    // The stage id has to be numeric text, since std::stoi throws on anything else.
    enterVedIdovStage(std::stoi(M::STAGE_ID), [] { doStartVedIdovGame(false); });
}

void VedIdovEntry::enterVedIdovStage(int stageId, std::function<void()> cb) {
    M::curStageId = std::to_string(stageId);
    M::curShowStageId = stageId;
    const auto* row = db::get_challenge_mao_shan_stage_db(M::curStageId);
    if (!row) {
        engine::Log::error("VedIdovEntry: no arena stage row " + M::curStageId);
        return;
    }
    // With loads 1 and 2 both under way, only 2 places its stage, whichever finishes first.
    int id = ++st().loadId;
    std::string prefab = row->prefab;
    int skyId = row->skyId;
    RunAssets::loadTemplate(prefab, 0, nullptr, [id, prefab, skyId, cb](RunAssets::TemplatePtr tpl) {
        auto& s = st();
        if (id != s.loadId) return;
        if (!tpl) {
            engine::Log::error("VedIdovEntry: the arena template " + prefab + " did not load");
            return;
        }
        // Left only now that the new template is here, so a failed load keeps the old stage
        // standing. It must also come before the lines below, because leave() turns the main
        // camera on and clears bRunNodeLoaded.
        leave();
        if (Main::Inst)
            if (auto* cam = Main::Inst->mainCamera1.get()) cam->setActive(false);
        EffectPool::setKeyOf([](const std::string& path) { return M::getEffectPoolKey(path); });
        // The reset belongs to the placing: the start's silent weapon-1 level comes after it, and
        // nothing moves before the start pick closes.
        M::clearAttrValue();
        M::bStart = false;
        s.stage = engine::WeakRef<engine::SceneObject>(RunAssets::instantiate(tpl, nullptr));
        RunSky::apply(skyId);
        M::bRunNodeLoaded = true;
        if (cb) cb();
    });
}

// Gives 0 when no stage stands and 1 once the pick is open; the argument is not used. The run
// itself waits for the pick's callback.
int VedIdovEntry::doStartVedIdovGame(bool) {
    if (!st().stage) return 0;
    mgrChallengeGame::bVedIdovStage = true;
    M::addBulletLevel(1, true);
    Director::openPanel<PanelChallengeVedIdovStartSelectSkill>(
        PanelChallengeVedIdovStartSelectSkillContext{[] { startRun(); }});
    return 1;
}

void VedIdovEntry::startRun() {
    M::bStart = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_START_CHALLENGE);
    // Lifted only after the start message has gone out.
    M::bPause = false;
    showRoleLevelBar();
    GameStatistics::statisOnStageStart(LEVEL_NAME);
}

// Already true during the skill pick, before bStart is set.
bool VedIdovEntry::running() { return static_cast<bool>(st().stage); }

// Also works with no stage standing, as on the first entry.
void VedIdovEntry::leave() {
    auto& s = st();
    if (engine::SceneObject* o = s.stage.get()) o->destroy();
    s.stage = {};
    hideRoleLevelBar();
    M::bRunNodeLoaded = false;
    if (Main::Inst)
        if (auto* cam = Main::Inst->mainCamera1.get()) cam->setActive(true);
}

// Forgets the stage and the bar without destroying them; that is leave()'s work. Handlers and the
// listening flag go together, so the next entry registers afresh.
void VedIdovEntry::reset() {
    auto& s = st();
    KVEventDispatcher::RemoveEvent(&s);
    stopSquadCountDown();
    s.roleLevelBar = {};
    s.listening = false;
    s.stage = {};
    s.loadId = 0;
}

// Components and panels are registered before the launcher learns of the mode, as entering it
// needs both.
void registerVedIdovMode() {
    registerVedIdovComponents();
    registerVedIdovPanels();
    ModeEntry entry;
    entry.enter = [] { VedIdovEntry::enter(); };
    ModeLauncher::registerMode(ModeLauncher::VEDIDOV, std::move(entry));
}
