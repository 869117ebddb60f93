// Draws the challenge meta screens in a hidden window and writes screenshots of them: bless, gotitem,
// gift, pause, revive3 (the revive offer at 3), revivetoast (two toasts over it), win (with pickups),
// bonuswin (a bonus stage's win), lose, arenalose, pick (a plain, a
// star and a max-level card), way and treasure; the equipment screens (EquipmentShots.cpp), the daily
// screens (DailyShots.cpp) and the lobby with a run and a pick over it (RunShots.cpp).
#include <memory>
#include <string>

#include "DailyShots.h"
#include "EquipmentShots.h"
#include "RunShots.h"
#include "engine/res/BundleLoader.h"
#include "engine/scene/Scene.h"
#include "framework/assets/AssetBundleManager.h"
#include "framework/assets/mgrDownload.h"
#include "framework/core/Director.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "meta/challenge/ChallengeMode.h"
#include "meta/challenge/PanelChallengeAdGotEquip.h"
#include "meta/challenge/PanelChallengeAdRoleLevelPoint.h"
#include "meta/challenge/PanelChallengeBless.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengePause.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "meta/challenge/PanelChallengeRevive.h"
#include "meta/challenge/PanelChallengeReward.h"
#include "meta/challenge/PanelChallengeRightWrongWay.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/SharedComponents.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "shotkit/ShotSession.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/ViewTipItem.h"
#include "ui/common/mgrAlert.h"

namespace {

// The first star row and the max-level row of weapon 1 in the shipped reward table.
int rewardRow(bool maxLevel) {
    if (auto* map = db::get_challenge_reward_db_map())
        for (const auto& [key, r] : *map)
            if (r.bulletId == 1 && r.bStar && r.bMaxLevel == maxLevel) return std::stoi(r.id);
    return 1;
}

template <class P>
bool shotOf(ShotSession& session, const std::string& file, std::any context = {}, int frames = 60) {
    P* p = Director::openPanel<P>(std::move(context));
    bool ok = session.shot(frames, file);
    if ((p = Director::findPanel<P>())) p->close(true);
    session.step(5);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    ShotSession session("challengeshots", argc > 1 ? argv[1] : ".");
    if (!CfgLoader::loadFromSource()) return 1;
    if (!session.open({"base", "main", "challengeBless", "challengeEquipIcon", "challengeMain", "challengeGotItem",
                       "challengeAdGotEquip", "challengeRevive", "game", "getgold", "challengeReward",
                       "challengeRightWrongWay", "challengeAdRoleLevelPoint", "challengeBag", "challengeEquipDetail",
                       "challengeMerge", "challengeSellConfirm",
                       "challengeShop", "challengeSign", "challengeStageReward", "challengeDailyChallenge"}))
        return 1;
    // The screens' effects load from the packed content of this build.
    session.useContent(GR_BUILD_DIR "/content");
    registerChallengeWidgets();
    // The stage templates' hero, enemies, gates and road, for the lobby and the run.
    registerSharedComponents();
    registerChallengeComponents();
    RegisterFui::registerClass();
    auto items = std::make_unique<mItem>();
    mItem::Inst = items.get();
    // Three videos today: the first three blessings are active (no save record in a shot).
    items->m_data["40"].amount = 3;
    items->m_data["4"].amount = 380;
    items->m_data["50"].amount = 2;
    bool ok = shotOf<PanelChallengeBless>(session, "bless.png");
    ok &= shotOf<PanelChallengeGotItem>(
        session, "gotitem.png",
        PanelChallengeGotItemContext{{{4, 1, 120}, {1005, 2, 1}, {1021, 2, 1}, {1030, 2, 1}}, nullptr});
    ok &= shotOf<PanelChallengeAdGotEquip>(session, "gift.png", PanelChallengeAdGotEquipContext{});
    mgrChallengeGame::stageRewardList = {1, rewardRow(false), 7, rewardRow(true)};
    ok &= shotOf<PanelChallengePause>(session, "pause.png");
    // The revive dialog two seconds in: page 3.
    ok &= shotOf<PanelChallengeRevive>(session, "revive3.png", PanelChallengeReviveContext{}, 130);
    // Two toasts over the revive dialog: clear of its title bar.
    {
        ViewTipItem::init();
        Director::openPanel<PanelChallengeRevive>(PanelChallengeReviveContext{});
        session.step(30);
        mgrAlert::alertText("灵魄不足");
        mgrAlert::alertText("体力 +5");
        ok &= session.shot(20, "revivetoast.png");
        if (auto* p = Director::findPanel<PanelChallengeRevive>()) p->close(true);
        session.step(200);
    }

    // Results: a win of stage 3 with three pickups, the loss with one, the arena loss with its score.
    for (int equipId : {1001, 1013, 1026}) mgrChallengeGame::addStageEquipList(mgrEquip::addEquip(equipId, 2));
    // A win of stage 3: the manager has moved on to 4.
    mgrChallengeGame::curStageId = "4";
    ok &= shotOf<PanelChallengeWinGame>(session, "win.png", PanelChallengeWinGameContext{false, nullptr, 35});
    // A bonus stage's win: 领取 pays nothing.
    ok &= shotOf<PanelChallengeWinGame>(session, "bonuswin.png",
                                        PanelChallengeWinGameContext{true, nullptr, 0});
    mgrChallengeGame::addStageEquipList(mgrEquip::addEquip(1005, 1));
    ok &= shotOf<PanelChallengeLoseGame>(session, "lose.png", [] { PanelChallengeLoseGameContext c; c.gotCoin = 20; return c; }());
    mgrChallengeVedIdovGame::gotScore = 1260;
    ok &= shotOf<PanelChallengeLoseGame>(session, "arenalose.png",
                                         PanelChallengeLoseGameContext{20, false, nullptr, true});

    // The level-up pick with a plain, a star and a max-level card; the way choice; the start treasure.
    {
        auto* p = Director::openPanel<PanelChallengeReward>();
        session.step(20);
        if ((p = Director::findPanel<PanelChallengeReward>())) {
            p->rewardIdList = {2, rewardRow(false), rewardRow(true)};
            p->fillCards();
        }
        ok &= session.shot(40, "pick.png");
        if ((p = Director::findPanel<PanelChallengeReward>())) p->close(true);
        session.step(5);
    }
    ok &= shotOf<PanelChallengeRightWrongWay>(session, "way.png");
    ok &= shotOf<PanelChallengeAdRoleLevelPoint>(session, "treasure.png", PanelChallengeAdRoleLevelPointContext{});
    ok &= equipmentShots(session);
    ok &= shootDailyScreens(session);
    ok &= shootRunScreens(session);
    session.close();
    mItem::Inst = nullptr;
    return ok ? 0 : 1;
}
