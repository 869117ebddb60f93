// The challenge main screen's bonus stages (1 and 2 of their own kind, 1001 and 1002 on the
// challenge road) and the arena, with its boss bar and weapon-squad countdown.
#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/CustomItemStageRoleLevel.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/BonusStageScene.h"
#include "modes/easteregg/CustomItemPowerEasterEgg.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/LobbyButtons.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunStageHost.h"
#include "modes/vedidov/GameFollowerVedIdovWeaponChallenge.h"
#include "modes/vedidov/VedIdovPanels.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using Arena = mgrChallengeVedIdovGame;
using Bonus = mgrChallengeEasterEggGame;

namespace {

// A null node is skipped, so callers can pass layout members and getChild results without checking
// them first.
void setShown(engine::ui::Node* n, bool v) {
    if (n) n->setVisible(v);
}

// The two kinds take different paths. Ids 1 and 2 load through BonusStageScene and start by an
// event, while 1001 and 1002 load through enterStage and start through doStartGame like a regular
// stage. An id outside both sets is refused on load and ignored on enter.
bool isBonusKind(int id) { return id == 1 || id == 2; }
bool isBonusRoad(int id) { return id == 1001 || id == 1002; }

}  // namespace

// ---- bonus stages

void PanelChallengeMain::onLoadEasterEggStage(int id) {
    // An unknown id changes nothing: a bonus flag left set would route the next regular win as a
    // bonus win (no passStage).
    if (!isBonusKind(id) && !isBonusRoad(id)) {
        engine::Log::error("PanelChallengeMain: no bonus stage " + std::to_string(id));
        return;
    }
    // The id is stored before loading because the start and end statistics build their names from
    // it later, long after this call has returned.
    mgrChallengeGame::curEasterEggStageId = id;
    Bonus::addEnterEasterEggCount(1);
    mgrChallengeGame::bEasterEgg = true;
    if (isBonusKind(id))
        enterEaterEggStage(id, nullptr);
    else
        enterStage(nullptr, id);
}

// Loads the template of bonus stage 1 or 2 and swaps it in only once it has loaded. Until then the
// challenge template is merely inactive, so a failed or refused load can switch it back on. On
// success cb runs first, then an enter that was waiting.
void PanelChallengeMain::enterEaterEggStage(int stageId, std::function<void()> cb) {
    // Each call takes a new number and the callback compares it. If stage 1 is requested as load 1
    // and stage 2 as load 2, the reply to load 1 finds 2 in the field and drops out without
    // touching the loading marks, which by then belong to load 2.
    int load = ++easterEggLoad_;
    engine::WeakRef<PanelChallengeMain> self(this);
    // The challenge template gives way to the bonus one (BonusStageScene clears the bonus pools,
    // lists the bonus props, applies the sky and sets bStart 1.5 s after the template stands).
    if (engine::SceneObject* old = runSceneRef.get()) old->setActive(false);
    // Marked before the request goes out, because the callback clears it. Set afterwards, a
    // callback that ran inside enter would leave the mark standing and later enters would wait for
    // nothing.
    easterEggLoading_ = stageId;
    easterEggPendingEnter_ = 0;
    bool ok = BonusStageScene::enter(stageId, [self, load, cb, stageId](bool loaded) {
        PanelChallengeMain* p = self.get();
        if (!p || p->isDisposed() || load != p->easterEggLoad_) return;
        // This has to be cleared before the waiting enter is run below; otherwise
        // onEnterEasterEggStage would see the stage as still loading and park the enter again.
        p->easterEggLoading_ = 0;
        // Takes the waiting id and resets the field in one step, so the enter runs at most once.
        // It is 0 when nobody waited, which never equals a stage id passed here.
        int pending = std::exchange(p->easterEggPendingEnter_, 0);
        if (!loaded) {
            if (pending)
                engine::Log::error("PanelChallengeMain: bonus stage " + std::to_string(stageId) +
                                   " did not load");
            // The lobby stays on its own stage.
            mgrChallengeGame::bEasterEgg = false;
            // The old template was only deactivated, so showing it again is enough to restore the
            // lobby.
            if (engine::SceneObject* old = p->runSceneRef.get()) old->setActive(true);
            return;
        }
        // From here the bonus template stands, so the old one can really go. bPrefabLoaded falls
        // with it, as the flag speaks of the challenge template.
        p->destroyRunScene();
        p->bPrefabLoaded = false;
        if (p->labelStage) p->labelStage->setText("彩蛋关");
        if (cb) cb();
        // An enter that came while the template was on its way runs now.
        if (pending == stageId) p->onEnterEasterEggStage(pending);
    });
    if (!ok) {
        // A refused request has to drop the mark as well, or an enter for this id would be parked
        // behind a load that is not running.
        easterEggLoading_ = 0;
        if (engine::SceneObject* old = runSceneRef.get()) old->setActive(true);
    }
}

// Starts a bonus stage whose template was requested by onLoadEasterEggStage. Ids 1 and 2 wait for
// a load still under way, need the stage in place and then start by event. Ids 1001 and 1002 go
// through doStartGame, with one retry a second later.
void PanelChallengeMain::onEnterEasterEggStage(int id) {
    std::string name = std::to_string(50000 + id);
    if (isBonusKind(id)) {
        // The debug menu sends the enter at the same drain as the load: it waits for the template.
        if (easterEggLoading_ == id) {
            // Only the id is kept; the load's callback calls this method again with it. A second
            // enter during the same load overwrites it with the same value, so the stage still
            // starts once.
            easterEggPendingEnter_ = id;
            return;
        }
        if (!BonusStageScene::stage()) {
            engine::Log::error("PanelChallengeMain: bonus stage " + std::to_string(id) + " is not in place");
            return;
        }
        showEasterEggStageUi();
        // The counter starts from the hero's own bullet power, set before the start event goes
        // out. With no hero in place it keeps its previous amount.
        if (comItemPower)
            if (GamePlayerChallengeEasterEgg* hero = BonusStageScene::hero())
                comItemPower->setAmount(hero->bulletPower);
        KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_EASTER_EGG_GAME_START);
        // The offset keeps bonus stages apart from regular ones in the statistics: stage 1 reports
        // as "50001", stage 1001 as "51001".
        GameStatistics::statisOnStageStart(std::to_string(50000 + mgrChallengeGame::curEasterEggStageId),
                                           "0");
        refreshSmallStageInfo();
        return;
    }
    if (!isBonusRoad(id)) return;
    // Captures the bare pointer, so the delayed use below calls it only after the weak reference
    // has shown that the screen still exists.
    auto started = [this] {
        GameStatistics::statisOnStageStart(std::to_string(50000 + mgrChallengeGame::curEasterEggStageId),
                                           "0");
        refreshSmallStageInfo();
    };
    // Only 1 counts as started. The template requested by the load may still be on its way, which
    // gives 0, hence the second try after one second.
    if (doStartGame(true) == 1) {
        started();
        return;
    }
    engine::WeakRef<PanelChallengeMain> self(this);
    Timer::callLater(
        1.0f,
        [self, started] {
            PanelChallengeMain* p = self.get();
            if (!p) return;
            if (p->doStartGame(true) == 1) {
                started();
                return;
            }
            // Refused twice: no start is reported and the saved stage comes back.
            engine::Log::error("PanelChallengeMain: the bonus stage did not start");
            // The flag goes down before the saved stage is entered, so that stage's run does not
            // count as a bonus run.
            mgrChallengeGame::bEasterEgg = false;
            p->enterStage(nullptr, 0);
        },
        this);
}

// Hides the lobby and the regular run's widgets, leaving the bonus power counter.
// hideEasterEggStageUi undoes only the lobby part; the run widgets hidden here are not shown again
// there.
void PanelChallengeMain::showEasterEggStageUi() {
    hideBtns();
    for (engine::ui::Node* n :
         {static_cast<engine::ui::Node*>(buttonStartGame),
          static_cast<engine::ui::Node*>(buttonStartGameVedIdov),
          static_cast<engine::ui::Node*>(comProgressRoleLevel), static_cast<engine::ui::Node*>(buttonPause),
          static_cast<engine::ui::Node*>(comStagePrizeBox), comSmallStageProgress,
          static_cast<engine::ui::Node*>(comItemCoinShow)})
        setShown(n, false);
    setShown(comItemPower, true);
}

void PanelChallengeMain::hideEasterEggStageUi() {
    showBtns();
    setShown(comItemPower, false);
    setShown(buttonStartGame, true);
    // The arena's start button comes back only when its config switch is on, unlike the challenge
    // start button, which returns unconditionally.
    setShown(buttonStartGameVedIdov, db::rixa_db::b_show_mao_shan == 1);
}

// Updates the power counter in one of two ways: straight to the new total, or with an effect
// flying from the hit point, which is first turned from the scene position into a screen point
// through the event's camera.
void PanelChallengeMain::onEasterEggPower(const std::any& data) {
    const auto* r = eventData<GamePlayerAddPowerData>(data);
    if (!r || !comItemPower) return;
    if (r->bChangeNumAtOnce)
        comItemPower->actionToNum(r->allPower);
    else
        comItemPower->showAddCoinEffect(glm::vec3(LobbyButtons::screenPointOf(r->hitPos, r->camera), 0),
                                        r->addNum, r->allPower);
}

// Ends a bonus run in two stages. The interface, the statistics and the attribute reset are
// handled at once; the scene itself is left half a second later, and then the saved stage is
// loaded.
void PanelChallengeMain::onEasterEggGameOver(const std::any& data) {
    const GameEndData* e = eventData<GameEndData>(data);
    hideEasterEggStageUi();
    engine::WeakRef<PanelChallengeMain> self(this);
    Timer::callLater(
        0.5f,
        [self] {
            PanelChallengeMain* p = self.get();
            if (!p) return;
            // The bonus scene is left and the flag cleared before the stage load, so the regular
            // template does not come up while the run still counts as a bonus.
            BonusStageScene::leave();
            mgrChallengeGame::bEasterEgg = false;
            p->enterStage(nullptr, 0);
        },
        this);
    // The payload is read here and not in the delayed callback, since the pointer belongs to the
    // event. An event without a payload is reported as not won.
    GameStatistics::statisOnStageEnd(std::to_string(50000 + mgrChallengeGame::curEasterEggStageId),
                                     e && e->bWin ? "1" : "0", "0");
    Bonus::clearAttrValue();
}

// ---- arena

void PanelChallengeMain::on_click_buttonStartGameVedIdov() {
    engine::Log::info("---> on_click_buttonStartGameVedIdov");
    GameStatistics::statisCommonEvent("52004", "0", "0");
    engine::WeakRef<PanelChallengeMain> self(this);
    // The start waits for the template: the callback runs only after a successful load, so a
    // missing row or a failed load leaves the lobby as it is.
    enterVedIdovStage(std::atoi(Arena::STAGE_ID), [self] {
        if (PanelChallengeMain* p = self.get()) p->doStartVedIdovGame(false);
    });
}

// Loads the arena template and replaces an earlier one, then runs cb. The challenge template is
// not touched here; it goes in doStartVedIdovGame, so a failed load costs the lobby nothing.
void PanelChallengeMain::enterVedIdovStage(int stageId, std::function<void()> cb) {
    Arena::curStageId = std::to_string(stageId);
    Arena::curShowStageId = stageId;
    const auto* row = db::get_challenge_mao_shan_stage_db(Arena::curStageId);
    if (!row || row->prefab.empty()) {
        engine::Log::error("PanelChallengeMain: no arena stage row " + Arena::curStageId);
        return;
    }
    // Tapping the button twice makes loads 1 and 2. The reply to load 1 no longer matches the
    // counter and is dropped, so a single arena is built and cb runs once.
    int load = ++vedIdovLoad_;
    // The row's values are copied so the callback works from its own data and not from the table
    // pointer.
    std::string prefab = row->prefab, variant = row->variantPath;
    int skyId = row->skyId;
    engine::WeakRef<PanelChallengeMain> self(this);
    RunAssets::loadTemplate(
        prefab, 0, this, [self, load, prefab, variant, skyId, cb](RunAssets::TemplatePtr tpl) {
            PanelChallengeMain* p = self.get();
            if (!p || p->isDisposed() || load != p->vedIdovLoad_) return;
            if (!tpl) {
                engine::Log::error("PanelChallengeMain: the arena template " + prefab + " did not load");
                return;
            }
            RunStageHost::hideStartCamera();
            p->destroyVedIdovScene();
            // The bonus stages' bullets go; the challenge family's too (their template may still stand,
            // but its pooled bullets would outlive it at the arena start); and the last run's squad
            // bullets, which would otherwise pile up at the top of the scene run after run.
            RunStageHost::clearBulletPools(GamePlayerChallengeEasterEgg::kPoolFamily);
            RunStageHost::clearBulletPools(GameBulletChallenge::kPoolFamily);
            RunStageHost::clearBulletPools(VedIdovSquadPolicy::kPoolFamily);
            // Nothing moves before the start pick closes. The per-run reset is the hero carrier's, when
            // the template's components start.
            Arena::bStart = false;
            p->vedIdovRunSceneRef = RunAssets::instantiate(tpl, nullptr);
            RunStageHost::warmVariant(variant);
            p->adaptSkyData(skyId);
            // Both loaded flags must be up before cb, because the button's cb is
            // doStartVedIdovGame, which returns 0 unless both are set.
            p->bVedIdovPrefabLoaded = true;
            if (p->labelStage) p->labelStage->setText("zido");
            Arena::bRunNodeLoaded = true;
            if (cb) cb();
        });
}

// Switches the screen from lobby to arena and returns 1, or 0 when the template is not standing.
// The argument is not read, so no energy is checked here. A return of 1 does not mean the fight is
// running: that begins in vedIdovStartStep, which may wait for the start pick.
int PanelChallengeMain::doStartVedIdovGame(bool) {
    if (!Arena::bRunNodeLoaded || !bVedIdovPrefabLoaded) return 0;
    // The challenge template goes, and with it the projectiles pooled for it.
    destroyRunScene();
    RunStageHost::clearBulletPools(GameBulletChallenge::kPoolFamily);
    bPrefabLoaded = false;
    mgrChallengeGame::bVedIdovStage = true;
    hideBtns();
    setShown(buttonStartGame, false);
    setShown(buttonStartGameVedIdov, false);
    showVedIdovUi();
    Arena::addBulletLevel(1, true);
    engine::WeakRef<PanelChallengeMain> self(this);
    auto step = [self] {
        if (PanelChallengeMain* p = self.get()) p->vedIdovStartStep();
    };
    // The step is either handed to the pick dialog through its context or run at once, so exactly
    // one of the two paths carries the start.
    if (mgrChallengeGame::tryAlertVedIdovStartSelectSkillDialog(nullptr))
        Director::openPanelByWait<PanelChallengeVedIdovStartSelectSkill>(
            PanelChallengeVedIdovStartSelectSkillContext{step});
    else
        step();
    return 1;
}

void PanelChallengeMain::vedIdovStartStep() {
    // Raised before the start event, so that handlers called during the dispatch already see a
    // running arena.
    Arena::bStart = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_START_CHALLENGE);
    // The start pick's pause has no resume: the run starts with no dialog holding it.
    Arena::clearPause();
    refreshRoleLevelProgress();
    GameStatistics::statisOnStageStart("52001", "0");
}

void PanelChallengeMain::showVedIdovUi() {
    for (engine::ui::Node* n :
         {comSmallStageProgress, comSmallStageInfo, static_cast<engine::ui::Node*>(comStagePrizeBox),
          static_cast<engine::ui::Node*>(buttonPause), static_cast<engine::ui::Node*>(comItemCoinShow),
          static_cast<engine::ui::Node*>(comProgressRoleLevel)})
        setShown(n, false);
    setShown(comProgressRoleLevelVedIdov, true);
    setShown(LLT_buttonVedIdovDebug, db::rixa_db::b_click_setting_show_debug == 1);
}

void PanelChallengeMain::onVedIdovBossHp(int hp) {
    if (!progressBarVedIdovBossHp) return;
    // The bar works in percent of the starting health: 500 of 2000 gives 25. A starting value of 0
    // gives 0 instead of a division by zero, and the clamp holds results outside the range at 0 or
    // 100.
    float v =
        vedIdovBossInitHp > 0 ? static_cast<float>(hp) / static_cast<float>(vedIdovBossInitHp) * 100.f : 0.f;
    v = std::clamp(v, 0.f, 100.f);
    progressBarVedIdovBossHp->setValue(v);
    if (v <= 0) progressBarVedIdovBossHp->setVisible(false);
}

// Also fine to call with no countdown running. It leaves the remaining seconds alone, so a caller
// can restart the timer on the same value.
void PanelChallengeMain::stopVedIdovCountDown() {
    if (vedIdovWeaponCountDownTimer) vedIdovWeaponCountDownTimer->stop();
    vedIdovWeaponCountDownTimer.reset();
}

// Gives the weapon squad its time and starts the one-second countdown. The remaining time lives in
// Arena, where the button's refresh reads it too.
void PanelChallengeMain::onAddVedIdovWeapon(bool bAd) {
    int d = bAd ? 20 : 10;
    // The times do not add up; the longer one wins. With 15 seconds left, a plain grant of 10
    // keeps 15, while a video grant raises it to 20.
    Arena::weaponCountDownTime = std::max(Arena::weaponCountDownTime, d);
    // The old loop has to stop first; two loops would each take a second off per tick and halve
    // the squad's time.
    stopVedIdovCountDown();
    refreshVedIdovSelectGunBtn();
    engine::WeakRef<PanelChallengeMain> self(this);
    vedIdovWeaponCountDownTimer = Timer::callLoop(
        1.0f,
        [self] {
            PanelChallengeMain* p = self.get();
            if (!p) return;
            Arena::weaponCountDownTime -= 1;
            // A grant of 10 reaches 0 on the tenth tick. The loop then ends itself, the button
            // returns to its video face and the removal event is sent.
            if (Arena::weaponCountDownTime <= 0) {
                p->stopVedIdovCountDown();
                p->refreshVedIdovSelectGunBtn();
                KVEventDispatcher::DispatchEvent(BASE_MSG::GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE);
            }
            if (p->buttonVedIdovSelectGun)
                if (auto* label = dynamic_cast<engine::ui::Text*>(
                        p->buttonVedIdovSelectGun->getChild("labelCountDown")))
                    label->setText(Tools::formatTime(Arena::weaponCountDownTime));
        },
        this);
}

// Offers the video again once the squad is gone. The button shows only while the ad is active, and
// only then is the offer counted in the statistics.
void PanelChallengeMain::onRemoveVedIdovWeapon() {
    bool active = mgrAdv::checkActive(kAdGetGun);
    setShown(buttonVedIdovSelectGun, active);
    stopVedIdovCountDown();
    if (active) mgrAdv::statisVideoShow(kAdGetGun);
    refreshVedIdovSelectGunBtn();
    Arena::weaponId = 0;
}

// Sets the button's face from the remaining seconds: the video face at 0 or below, otherwise the
// plain face with the time. The click handler reads the video face's visibility, so this also
// decides whether a tap does anything.
void PanelChallengeMain::refreshVedIdovSelectGunBtn() {
    if (!buttonVedIdovSelectGun) return;
    int t = Arena::weaponCountDownTime;
    setShown(buttonVedIdovSelectGun->getChild("adBg"), t <= 0);
    setShown(buttonVedIdovSelectGun->getChild("normalBg"), t > 0);
    engine::ui::Node* label = buttonVedIdovSelectGun->getChild("labelCountDown");
    setShown(label, t > 0);
    // Written here as well as in the loop, because the first tick comes a full second after a
    // grant and the label would show an old time until then.
    if (auto* text = dynamic_cast<engine::ui::Text*>(label); text && t > 0)
        text->setText(Tools::formatTime(t));
}

void PanelChallengeMain::onSelectedVedIdovWay() {
    bool active = mgrAdv::checkActive(kAdGetGun);
    setShown(buttonVedIdovSelectGun, active);
    // With no active ad the button stays hidden, and no offer is counted.
    if (!active) return;
    // Its face follows the countdown from the moment it shows (the layout's own is a stray "00:00").
    refreshVedIdovSelectGunBtn();
    mgrAdv::statisVideoShow(kAdGetGun);
}

void PanelChallengeMain::on_click_buttonVedIdovSelectGun() {
    engine::Log::info("---> on_click_buttonVedIdovSelectGun");
    engine::ui::Node* adBg = buttonVedIdovSelectGun ? buttonVedIdovSelectGun->getChild("adBg") : nullptr;
    // While the countdown runs the video face is hidden, so taps are ignored and no further video
    // can be requested.
    if (!adBg || !adBg->visible()) return;
    // The pause goes out before the request, so the arena stands still during the video. For a
    // request that was sent, onVedIdovGunAd resumes it.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    // A request refused before it is sent gets no reply: the arena goes on at once.
    if (!mgrAdv::dispatchAdv(kAdGetGun))
        KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
}

void PanelChallengeMain::onVedIdovGunAd(bool shown) {
    // Resumes first whatever the outcome, since a failed video must release the pause too. Only a
    // shown one goes on to grant a weapon.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    if (!shown) return;
    // Chosen before the event is sent, so whoever handles it finds the weapon id already set.
    Arena::weaponId = Tools::random(1, 2);
    KVEventDispatcher::DispatchEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, true);
}

void PanelChallengeMain::on_click_LLT_buttonVedIdovDebug() {
    engine::Log::info("---> on_click_LLT_buttonVedIdovDebug");
    // Uses the arena's own pause event, so the fight holds still while the menu is open.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    if (openDebugMenu)
        openDebugMenu();
    else
        engine::Log::info("PanelChallengeMain: DebugMain is not available");
}
