// The scripted player's visit of the challenge meta screens between runs, from the lobby's buttons: it
// claims the sign-in day and every claimable stage reward (taking each reward dialog) and takes the
// shop's free coins.
#include <cstdio>

#include "app/AutoPlayerKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/List.h"
#include "meta/challenge/ChallengeRewardRows.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeShop.h"
#include "meta/challenge/PanelChallengeSign.h"
#include "meta/challenge/mgrChallengeSign.h"

namespace autoplay {

namespace {

enum class Step { OpenSign, Sign, SignReward, OpenStages, Stages, StageReward, OpenShop, Shop, Done };

struct Visit {
    Step step = Step::OpenSign;
    int wait = 0;
    int stageRewards = 0;
    bool shopCoins = false;
    int timeout = 0;
};
Visit& v() {
    static Visit s;
    return s;
}

// The first row of the list in the claimable state.
RewardRowCell* claimable(engine::ui::List* list) {
    if (!list) return nullptr;
    for (int i = 0; i < list->numChildren(); ++i) {
        auto* cell = dynamic_cast<RewardRowCell*>(list->getChildAt(i));
        if (cell && cell->btnStateCtrl && cell->btnStateCtrl->selectedIndex() == 1) return cell;
    }
    return nullptr;
}

// Takes an open reward dialog; true once none is open.
bool takeReward() {
    if (auto* got = openPanel<PanelChallengeGotItem>()) {
        if (!got->granted()) tapButton(got->buttonOk);
        return false;
    }
    return !Director::findPanel<PanelChallengeGotItem>();
}

// Presses the first claimable row of a list (the reward step comes next), or closes the screen.
Step claimNext(engine::ui::List* list, engine::ui::Button* close, Step reward, Step next, int* claimed) {
    if (RewardRowCell* row = claimable(list)) {
        tapButton(row->buttonCanReceive);
        if (claimed) ++*claimed;
        if (auto* day = dynamic_cast<CustomChallgenSignItem*>(row)) {
            std::printf("autoplay: signed in day %d\n", day->signId);
            std::fflush(stdout);
        }
        return reward;
    }
    tapButton(close);
    return next;
}

}  // namespace

void resetChallengeVisit() { v() = Visit(); }

bool visitChallengeScreens(PanelChallengeMain* lobby) {
    auto& s = v();
    if (s.step == Step::Done) return true;
    if (s.wait > 0) {
        --s.wait;
        return false;
    }
    // A screen that never answers ends the visit rather than the run.
    if (++s.timeout > 60 * 30) s.step = Step::Done;
    s.wait = 10;
    switch (s.step) {
        case Step::OpenSign:
            // The lobby hides the sign-in button after the seventh day.
            s.step = lobby && tapButton(lobby->buttonSign) ? Step::Sign : Step::OpenStages;
            break;
        case Step::Sign:
            if (auto* p = openPanel<PanelChallengeSign>())
                s.step = claimNext(p->listSign, p->buttonClose, Step::SignReward, Step::OpenStages, nullptr);
            break;
        case Step::SignReward:
            if (takeReward()) s.step = Step::Sign;
            break;
        case Step::OpenStages:
            if (!Director::findPanel<PanelChallengeSign>())
                s.step = lobby && tapButton(lobby->buttonStageReward) ? Step::Stages : Step::OpenShop;
            break;
        case Step::Stages:
            if (auto* p = openPanel<PanelChallengeStageReward>())
                s.step = claimNext(p->listReward, p->buttonClose, Step::StageReward, Step::OpenShop, &s.stageRewards);
            break;
        case Step::StageReward:
            if (takeReward()) s.step = Step::Stages;
            break;
        case Step::OpenShop:
            if (!Director::findPanel<PanelChallengeStageReward>())
                s.step = lobby && tapButton(lobby->buttonMainShop) ? Step::Shop : Step::Done;
            break;
        case Step::Shop:
            if (auto* p = openPanel<PanelChallengeShop>()) {
                if (!s.shopCoins && p->buttonShop1 && p->buttonShop1->title() == "免费" &&
                    (s.shopCoins = tapButton(p->buttonShop1)))
                    break;
                tapButton(p->buttonMainStage);
                s.step = Step::Done;
                std::printf("autoplay: visit stage rewards %d shop coins %s sign-in count %d\n", s.stageRewards,
                            s.shopCoins ? "taken" : "none", mgrChallengeSign::get7Signin().count);
                std::fflush(stdout);
            }
            break;
        case Step::Done:
            break;
    }
    return false;
}

}  // namespace autoplay
