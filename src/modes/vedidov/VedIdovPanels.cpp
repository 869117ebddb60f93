/*
 * Draws the arena's dialogs and turns clicks and finished videos into skills. A pick panel draws
 * ids from the manager into propIdList, fillCard shows them by index, and a click hands the same
 * index to take, which applies the skill through M::addPropSkill and closes through closeWithCb.
 * Video results arrive as the ADV_SHOW_SUC event, so each panel compares the name with its own
 * advId. The after-boss pick and the squad offer hold the run's pause from onLoaded to Dispose;
 * the start pick sends a different pause message and no resume. registerVedIdovPanels has to run
 * before the ball can open its pick.
 */
#include "modes/vedidov/VedIdovPanels.h"

#include "modes/vedidov/CustomItemStageRoleLevelVedIdov.h"
#include "ui/base/RegisterFui.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/TaskManager.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/base/ExportNode.h"

using M = mgrChallengeVedIdovGame;

// ------------------------------------------------------------------ shared

void VedIdovPickPanel::onAddPreLoadRes(TaskManager& task) {
    task.addFguiPackage(REWARD_PACKAGE);
    task.addFguiPackage(ICON_PACKAGE);
}

// The ADV_SHOW_SUC handlers capture the raw panel pointer, so they must be gone before the panel
// is. A subclass with its own Dispose has to end in this one, as the after-boss pick does.
void VedIdovPickPanel::Dispose() {
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}

void VedIdovPickPanel::closeWithCb() {
    if (closed_) return;
    // Set before the callback runs: a callback that leads back here, or a second click while the
    // panel closes, returns at the check above.
    closed_ = true;
    if (auto cb = closeCb()) cb();
    close(false);
}

// index is a place in propIdList and must not be negative, since only the upper end is checked. An
// index past the list and an id without a row both leave row null and hide the card.
void VedIdovPickPanel::fillCard(engine::ui::Button* card, int index, int keepBg, int bgCount, const char* fx) {
    if (!card) return;
    const db::challenge_mao_shan_prop_skill_db* row = nullptr;
    if (index < static_cast<int>(propIdList.size()))
        row = db::get_challenge_mao_shan_prop_skill_db(propIdList[static_cast<size_t>(index)]);
    // A thin pick shows fewer buttons.
    card->setVisible(row != nullptr);
    // A hidden card keeps its old pictures and effect; the next fill that finds a row replaces
    // them.
    if (!row) return;
    if (auto* l = card->getChildAs<engine::ui::Loader>("loaderName")) l->setUrl(row->uiNameIcon);
    if (auto* l = card->getChildAs<engine::ui::Loader>("loaderIcon")) l->setUrl(row->uiIcon);
    if (auto* t = card->getChildAs<engine::ui::Text>("labelDesc")) t->setText(row->desc);
    // With keepBg 2 and bgCount 3, btnBg1 and btnBg3 hide and btnBg2 shows. The names count from
    // 1, unlike index.
    for (int b = 1; b <= bgCount; ++b)
        if (auto* bg = card->getChild("btnBg" + std::to_string(b))) bg->setVisible(b == keepBg);
    if (auto* eff = card->getChildAs<engine::ui::Graph>("graphEff")) {
        // The start pick fills its cards again after a video, so the old effect goes first;
        // otherwise each refill would lay another one over it.
        removeEffect(FX_RED, eff);
        removeEffect(FX_PURPLE, eff);
        removeEffect(FX_GOLD, eff);
        addEffect(fx, eff, 0, 100);
    }
}

// ------------------------------------------------------------------ start pick

void PanelChallengeVedIdovStartSelectSkill::getExportNodeNames() {
    using P = PanelChallengeVedIdovStartSelectSkill;
    bindExports(*this, *this, "CC_",
                {exportButton(&P::buttonReward1, "buttonReward1", &P::on_click_buttonReward1),
                 exportButton(&P::buttonReward2, "buttonReward2", &P::on_click_buttonReward2),
                 exportButton(&P::buttonNo, "buttonNo", &P::on_click_buttonNo),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
}

void PanelChallengeVedIdovStartSelectSkill::onLoaded() {
    // Owned by the panel: closed within 0.2 s, no pause goes out.
    Timer::callLater(0.2f, [] { KVEventDispatcher::DispatchEventImm(MSG::GAME_PAUSE_CHALLENGE); }, this);
    fillSkills();
    // The video redraws the pair and leaves the dialog open, so the player still has to choose. A
    // video that ends after a choice is ignored through closed_.
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (u && u->advName == advId && !closed_) fillSkills();
    });
    mgrAdv::statisVideoShow(advId);
}

// Replaces the whole list before filling, so the cards and take agree on the indexes. With a
// single id drawn, that skill lands on the first card, whatever its type, and the second card
// hides.
void PanelChallengeVedIdovStartSelectSkill::fillSkills() {
    propIdList = M::getStartSelectSkillPropIdList();
    fillCard(buttonReward1, 0, 2, 3, FX_RED);
    fillCard(buttonReward2, 1, 1, 3, FX_PURPLE);
}

std::function<void()> PanelChallengeVedIdovStartSelectSkill::closeCb() const {
    // The pointer form of any_cast gives null instead of throwing when the context is absent or of
    // another type; the panel then closes without a callback.
    const auto* c = std::any_cast<PanelChallengeVedIdovStartSelectSkillContext>(&context);
    return c ? c->closeCb : nullptr;
}

void PanelChallengeVedIdovStartSelectSkill::take(size_t index) {
    // Needed here as well as in closeWithCb, because the skill is added before that call: without
    // it a second click would grant a second skill.
    if (closed_) return;
    // An index past the list grants nothing, but the dialog still closes, so the player is not
    // stuck in it.
    if (index < propIdList.size()) M::addPropSkill(propIdList[index]);
    closeWithCb();
}

void PanelChallengeVedIdovStartSelectSkill::on_click_buttonReward1() {
    engine::Log::info("---> on_click_buttonReward1");
    take(0);
}
void PanelChallengeVedIdovStartSelectSkill::on_click_buttonReward2() {
    engine::Log::info("---> on_click_buttonReward2");
    take(1);
}
void PanelChallengeVedIdovStartSelectSkill::on_click_buttonNo() {
    engine::Log::info("---> on_click_buttonNo");
    // Closes without a skill, unlike the after-boss pick, where "No" still grants one.
    closeWithCb();
}
void PanelChallengeVedIdovStartSelectSkill::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    // Only asks for the video. The new pair comes through the listener set in onLoaded.
    mgrAdv::dispatchAdv(advId);
}
void PanelChallengeVedIdovStartSelectSkill::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    closeWithCb();
}

// ------------------------------------------------------------------ after-boss pick

void PanelChallengeVedIdovThreeSelectOne::getExportNodeNames() {
    using P = PanelChallengeVedIdovThreeSelectOne;
    bindExports(*this, *this, "CC_",
                {exportButton(&P::buttonNo, "buttonNo", &P::on_click_buttonNo),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportButton(&P::buttonItem1, "buttonItem1", &P::on_click_buttonItem1),
                 exportButton(&P::buttonItem2, "buttonItem2", &P::on_click_buttonItem2),
                 exportButton(&P::buttonItem3, "buttonItem3", &P::on_click_buttonItem3),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
}

void PanelChallengeVedIdovThreeSelectOne::onLoaded() {
    // The manager's constructor answers this message with holdPause. It goes out once per panel
    // and is matched by the single resume in Dispose.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        // After a click has taken one skill, a late video must not add all three on top, hence the
        // closed_ test.
        if (!u || u->advName != advId || closed_) return;
        for (int id : propIdList) M::addPropSkill(id);
        closeWithCb();
    });
    fillSkills();
    mgrAdv::statisVideoShow(advId);
}

void PanelChallengeVedIdovThreeSelectOne::Dispose() {
    // Sent from Dispose and not from closeWithCb, so the hold is released whichever way the panel
    // goes away.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    VedIdovPickPanel::Dispose();
}

void PanelChallengeVedIdovThreeSelectOne::fillSkills() {
    // The ids are drawn without repeats, and there may be fewer than three; the cards at the end
    // then hide.
    propIdList = M::getThreeToOnePropIdList();
    fillCard(buttonItem1, 0, 2, 3, FX_RED);
    fillCard(buttonItem2, 1, 1, 3, FX_PURPLE);
    fillCard(buttonItem3, 2, 3, 3, FX_GOLD);
}

std::function<void()> PanelChallengeVedIdovThreeSelectOne::closeCb() const {
    const auto* c = std::any_cast<PanelChallengeVedIdovThreeSelectOneContext>(&context);
    return c ? c->closeCb : nullptr;
}

void PanelChallengeVedIdovThreeSelectOne::take(size_t index) {
    if (closed_) return;
    if (index < propIdList.size()) M::addPropSkill(propIdList[index]);
    closeWithCb();
}

void PanelChallengeVedIdovThreeSelectOne::on_click_buttonItem1() {
    engine::Log::info("---> on_click_buttonItem1");
    take(0);
}
void PanelChallengeVedIdovThreeSelectOne::on_click_buttonItem2() {
    engine::Log::info("---> on_click_buttonItem2");
    take(1);
}
void PanelChallengeVedIdovThreeSelectOne::on_click_buttonItem3() {
    engine::Log::info("---> on_click_buttonItem3");
    take(2);
}
void PanelChallengeVedIdovThreeSelectOne::on_click_buttonNo() {
    engine::Log::info("---> on_click_buttonNo");
    // One of the skills on show, drawn uniformly.
    size_t n = propIdList.size();
    // With three skills, random gives 1 to 3 and the subtraction turns that into index 0 to 2.
    // With none, the draw is skipped and take(0) just closes the dialog.
    take(n == 0 ? 0 : static_cast<size_t>(Tools::random(1, static_cast<int>(n)) - 1));
}
void PanelChallengeVedIdovThreeSelectOne::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    mgrAdv::dispatchAdv(advId);
}
void PanelChallengeVedIdovThreeSelectOne::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    // Leaves without any skill; only "No" draws a random one.
    closeWithCb();
}

// ------------------------------------------------------------------ squad offer

void PanelChallengeVedIdovAdGetGun::getExportNodeNames() {
    using P = PanelChallengeVedIdovAdGetGun;
    bindExports(*this, *this, "CC_",
                {exportButton(&P::buttonNo, "buttonNo", &P::on_click_buttonNo),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
}

void PanelChallengeVedIdovAdGetGun::onLoaded() {
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (u && u->advName == advId) close(false);
    });
    mgrAdv::statisVideoShow(advId);
}

void PanelChallengeVedIdovAdGetGun::Dispose() {
    // This panel does not derive from VedIdovPickPanel, so it has to remove its own listener.
    KVEventDispatcher::RemoveEvent(this);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    PanelBase::Dispose();
}

void PanelChallengeVedIdovAdGetGun::on_click_buttonNo() {
    engine::Log::info("---> on_click_buttonNo");
    close(false);
}
void PanelChallengeVedIdovAdGetGun::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    mgrAdv::dispatchAdv(advId);
}
void PanelChallengeVedIdovAdGetGun::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close(false);
}

void registerVedIdovPanels() {
    RegisterFui::provide<CustomItemStageRoleLevelVedIdov>(CustomItemStageRoleLevelVedIdov::URL);
    GameObstacleHitChallengeVedIdov::openAfterBossPick = [](std::function<void()> cb) {
        // The context type must stay the one that PanelChallengeVedIdovThreeSelectOne::closeCb
        // casts to; with any other type the cast gives null and the ball's callback would not run.
        Director::openPanelByWait<PanelChallengeVedIdovThreeSelectOne>(
            PanelChallengeVedIdovThreeSelectOneContext{std::move(cb)});
    };
}
