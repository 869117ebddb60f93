// Draws the challenge meta screens in a hidden window and writes screenshots of them.
#include <memory>
#include <string>

#include "framework/core/Director.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "meta/challenge/PanelChallengeAdGotEquip.h"
#include "meta/challenge/PanelChallengeBless.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengePause.h"
#include "modes/challenge/ChallengeMode.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "shotkit/ShotSession.h"
#include "ui/base/RegisterFui.h"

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
                       "challengeAdGotEquip", "challengeRevive"}))
        return 1;
    registerChallengeWidgets();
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
    session.close();
    mItem::Inst = nullptr;
    return ok ? 0 : 1;
}
