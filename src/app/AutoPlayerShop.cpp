// The scripted player's visit of the challenge meta screens between runs, from the lobby's buttons: it
// claims the sign-in day and every claimable stage reward (taking each reward dialog), takes the
// shop's free coins and, once a game process, buys the shop's piece for coins, takes its piece for a
// video, opens a box (for coins when it has them, else for a video) and watches a blessing's video.
#include <cstdio>
#include <string>

#include "app/AutoPlayerKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/List.h"
#include "meta/challenge/ChallengeRewardRows.h"
#include "meta/challenge/PanelChallengeBless.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengeShop.h"
#include "meta/challenge/PanelChallengeSign.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "meta/challenge/mgrEquip.h"

namespace autoplay {

namespace {

enum class Step {
    OpenSign,
    Sign,
    SignReward,
    OpenStages,
    Stages,
    StageReward,
    OpenShop,
    Shop,
    ShopBuy,
    ShopVideo,
    ShopBox,
    BoxReward,
    CloseShop,
    OpenBless,
    Bless,
    Done
};

struct Visit {
    Step step = Step::OpenSign;
    int wait = 0;
    int stageRewards = 0;
    bool shopCoins = false;
    int timeout = 0;
    int videoWait = 0;  // frames left for a video's answer
    int blessCount = 0;
};
Visit& v() {
    static Visit s;
    return s;
}

// What a game process does once: the shop's piece bought and taken, a box opened, a blessing's video.
struct Once {
    bool bought = false;
    bool video = false;
    bool box = false;
    bool bless = false;
};
Once& once() {
    static Once o;
    return o;
}

constexpr int kVideoWait = 60 * 5 / 10;  // steps of 10 frames

int videosToday() { return mItem::Inst ? mItem::Inst->getItemAmount("40") : 0; }


// The first row of the list in the claimable state, scrolled into view (a tap lands where the player
// sees it: a later stage's row lies below the list's edge).
RewardRowCell* claimable(engine::ui::List* list) {
    if (!list) return nullptr;
    for (int i = 0; i < list->numChildren(); ++i) {
        auto* cell = dynamic_cast<RewardRowCell*>(list->getChildAt(i));
        if (cell && cell->btnStateCtrl && cell->btnStateCtrl->selectedIndex() == 1) {
            list->scrollToView(i);
            return cell;
        }
    }
    return nullptr;
}

// What a visit that gives up leaves open is closed: the lobby's start lies under it.
void closeAll() {
    if (auto* p = Director::findPanel<PanelChallengeGotItem>()) p->close(true);
    if (auto* p = Director::findPanel<PanelChallengeSign>()) p->close(true);
    if (auto* p = Director::findPanel<PanelChallengeStageReward>()) p->close(true);
    if (auto* p = Director::findPanel<PanelChallengeShop>()) p->close(true);
    if (auto* p = Director::findPanel<PanelChallengeBless>()) p->close(true);
}

// Takes an open reward dialog (one line of what it grants); true once none is open.
bool takeReward() {
    if (auto* got = openPanel<PanelChallengeGotItem>()) {
        if (!got->granted() && tapButton(got->buttonOk)) {
            std::string what;
            for (const challengeGotItem& e : got->ctx.rewardList)
                what += (what.empty() ? "" : ", ") + std::string(e.type == 2 ? "piece " : "coins ") +
                        std::to_string(e.type == 2 ? e.id : e.amount);
            say("reward taken: " + what);
        }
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
    if (++s.timeout > 60 * 30) {
        say("visit of the daily screens given up");
        closeAll();
        s.step = Step::Done;
        return true;
    }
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
                s.step = lobby && tapButton(lobby->buttonMainShop) ? Step::Shop : Step::OpenBless;
            break;
        case Step::Shop:
            if (auto* p = openPanel<PanelChallengeShop>()) {
                if (!s.shopCoins && p->buttonShop1 && p->buttonShop1->title() == "免费" &&
                    (s.shopCoins = tapButton(p->buttonShop1)))
                    break;
                std::printf("autoplay: visit stage rewards %d shop coins %s sign-in count %d\n", s.stageRewards,
                            s.shopCoins ? "taken" : "none", mgrChallengeSign::get7Signin().count);
                std::fflush(stdout);
                s.step = Step::ShopBuy;
            }
            break;
        case Step::ShopBuy:
            // The piece for coins, when they suffice.
            if (auto* p = openPanel<PanelChallengeShop>()) {
                s.step = Step::ShopVideo;
                Once& o = once();
                if (o.bought || !p->buttonShop2 || p->buttonShop2->title() == "已购买" || challengeCoins() < p->shop2Price) break;
                int before = challengeCoins();
                int piece = p->equipId2;
                if (tapButton(p->buttonShop2)) {
                    o.bought = true;
                    say("shop piece " + std::to_string(piece) + " bought for " + std::to_string(before - challengeCoins()) +
                        " coins");
                }
            }
            break;
        case Step::ShopVideo:
            // The piece for a video: asked once, then the row's answer waited for.
            if (auto* p = openPanel<PanelChallengeShop>()) {
                Once& o = once();
                if (!o.video && p->buttonAdShop3 && p->buttonAdShop3->title() == "免费领取") {
                    if (tapButton(p->buttonAdShop3)) {
                        o.video = true;
                        s.videoWait = kVideoWait;
                        say("shop piece " + std::to_string(p->equipId3) + " asked for by video");
                    }
                    break;
                }
                if (s.videoWait > 0 && --s.videoWait > 0 && p->buttonAdShop3 && p->buttonAdShop3->title() != "已领取")
                    break;
                s.videoWait = 0;
                s.step = Step::ShopBox;
            }
            break;
        case Step::ShopBox:
            // A box: for 3000 coins when they suffice, else the one for a video; its reward dialog next.
            if (auto* p = openPanel<PanelChallengeShop>()) {
                Once& o = once();
                s.step = Step::CloseShop;
                if (o.box) break;
                bool coinBox = p->buttonBox1 && p->buttonBox1->title() != "已购买" && challengeCoins() >= p->boxBuyCoinAmount;
                bool videoBox = p->buttonAdBox2 && p->buttonAdBox2->title() == "免费开启";
                if (coinBox && tapButton(p->buttonBox1)) {
                    say("shop box 1 opened for coins");
                } else if (!videoBox || !tapButton(p->buttonAdBox2)) {
                    break;
                } else {
                    say("shop box 2 asked for by video");
                }
                o.box = true;
                s.videoWait = kVideoWait;
                s.step = Step::BoxReward;
            }
            break;
        case Step::BoxReward:
            // The box's reward dialog (after the video's answer), taken.
            if (Director::findPanel<PanelChallengeGotItem>()) {
                s.videoWait = 0;
                if (takeReward()) s.step = Step::CloseShop;
            } else if (s.videoWait == 0 || --s.videoWait == 0) {
                s.step = Step::CloseShop;
            }
            break;
        case Step::CloseShop:
            if (takeReward()) {
                if (auto* p = openPanel<PanelChallengeShop>()) tapButton(p->buttonMainStage);
                s.step = Step::OpenBless;
            }
            break;
        case Step::OpenBless:
            if (Director::findPanel<PanelChallengeShop>()) break;
            if (once().bless || !lobby || !tapButton(lobby->buttonBless)) {
                s.step = Step::Done;
                break;
            }
            s.step = Step::Bless;
            break;
        case Step::Bless:
            // One blessing's video, its count waited for, then closed.
            if (auto* p = openPanel<PanelChallengeBless>()) {
                Once& o = once();
                if (!o.bless) {
                    o.bless = true;
                    s.blessCount = videosToday();
                    if (tapButton(p->buttonAd)) {
                        s.videoWait = kVideoWait;
                        break;
                    }
                }
                if (s.videoWait > 0 && --s.videoWait > 0 && videosToday() == s.blessCount) break;
                s.videoWait = 0;
                say("blessing videos today " + std::to_string(videosToday()));
                tapButton(p->buttonClose);
                s.step = Step::Done;
            }
            break;
        case Step::Done:
            break;
    }
    return false;
}

}  // namespace autoplay
