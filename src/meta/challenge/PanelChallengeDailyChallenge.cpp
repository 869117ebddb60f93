/*
 * Turns touch moves into a trail of dots, and lets a finished drawing plus one try, or a watched
 * video, start the bonus stage. bStartDraw says a dot has been laid and bDrawEnd that the finger
 * was lifted after that; OK needs bDrawEnd, and cancel clears both for a new drawing. OK and the
 * video event meet in enterStage(), which sets bAded. From then on the buttons do nothing, and a
 * delayed callback enters the stage and closes the panel.
 */
#include "meta/challenge/PanelChallengeDailyChallenge.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/mItem.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "ui/base/ExportNode.h"
#include "ui/base/ToolsUI.h"
#include "ui/common/mgrAlert.h"

namespace {
const engine::ui::Color DOT_COLOUR{234 / 255.0f, 231 / 255.0f, 183 / 255.0f, 1};
}

void PanelChallengeDailyChallenge::getExportNodeNames() {
    using P = PanelChallengeDailyChallenge;
    bindExports(*this, *this, "CC_",
                {exportField(&P::nodeTouchArea, "nodeTouchArea"), exportField(&P::graphEff, "graphEff"),
                 exportField(&P::labelTip, "labelTip"), exportField(&P::labelLeftCount, "labelLeftCount"),
                 exportButton(&P::buttonCancel, "buttonCancel", &P::on_click_buttonCancel),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportField(&P::nodeAdIcon, "nodeAdIcon"),
                 exportButton(&P::buttonOk, "buttonOk", &P::on_click_buttonOk),
                 exportButton(&P::buttonAd2, "buttonAd2", &P::on_click_buttonAd2),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose),
                 exportField(&P::groupBtns, "groupBtns")});
}

void PanelChallengeDailyChallenge::onLoaded() {
    fillData();
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (!u || u->advName != advId) return;
        // The param sent with the request comes back here and tells the two video buttons apart:
        // "1" adds a try and leaves the player on the panel, anything else enters at once without
        // spending a try or needing a drawing.
        if (u->param == "1") {
            if (mItem::Inst) mItem::Inst->addItem(TRIES, 1, -1);
            fillData();
        } else {
            enterStage();
        }
    });
    if (nodeTouchArea) {
        // Worked out once on load, in the same screen coordinates as the touch positions that
        // onDrawTouch() compares with it.
        centre_ = nodeTouchArea->localToGlobal(glm::vec2(nodeTouchArea->width(), nodeTouchArea->height()) * 0.5f);
        ToolsUI::registerTouch(nodeTouchArea, [this](KVTouchEventContext& e) { onDrawTouch(e); });
    }
    GameStatistics::statisCommonEvent("67011", "0", "0");
}

void PanelChallengeDailyChallenge::fillData() {
    int a = mItem::Inst ? mItem::Inst->getItemAmount(TRIES) : 0;
    if (labelLeftCount) labelLeftCount->setText(std::to_string(std::max(a, 0)));
    // The video buttons replace OK only when no try is left and a video can be offered. With 0
    // tries and no active video OK stays visible, and pressing it with a finished drawing leads to
    // the "used up" message.
    bool ad = mgrAdv::checkActive(advId) && a <= 0;
    if (buttonAd) buttonAd->setVisible(ad);
    if (buttonAd2) buttonAd2->setVisible(ad);
    if (ad) mgrAdv::statisVideoShow(advId);
    if (buttonOk) buttonOk->setVisible(!ad);
}

void PanelChallengeDailyChallenge::addDot(glm::vec2 screen) {
    auto dot = std::make_unique<engine::ui::Graph>();
    dot->setSize(DOT, DOT);
    dot->drawEllipse(0, DOT_COLOUR, DOT_COLOUR);
    dot->setPivot(0.5f, 0.5f, true);
    // Dots lie over the drawing area, so they must not take the touches that continue the line.
    dot->setTouchable(false);
    glm::vec2 p = globalToLocal(screen) + glm::vec2(-DOT, DOT * 0.5f);
    dot->setXY(p.x, p.y);
    // add() takes ownership; pointsList keeps plain pointers just so the trail can be removed
    // later.
    pointsList.push_back(add(std::move(dot)));
}

void PanelChallengeDailyChallenge::onDrawTouch(KVTouchEventContext& e) {
    if (e.bBegin) {
        if (!bDrawEnd && groupBtns) groupBtns->setVisible(false);
    } else if (e.bMove) {
        // A finished drawing is frozen until cancel clears bDrawEnd. Moves out of range are
        // dropped without touching lastPos, so the line resumes straight from the last accepted
        // point.
        if (bDrawEnd || !nodeTouchArea) return;
        glm::vec2 p = e.curPos;
        float w = nodeTouchArea->width(), h = nodeTouchArea->height();
        if (!(std::abs(p.x - centre_.x) < 0.5f * w && std::abs(p.y - centre_.y) < h / 1.5f)) return;
        // (0, 0) stands for "no previous point", which is why cleanDrawLine() resets lastPos to
        // it; otherwise a new drawing would be joined to the old one.
        if (lastPos != glm::vec2(0, 0)) {
            float d = glm::distance(lastPos, p);
            if (d > 5) {
                // Fills the gap left by a fast move so that dots are at most 5 units apart: a
                // distance of 12 gives n = 3, with dots at 1/3, 2/3 and the end, 4 units apart.
                int n = static_cast<int>(std::ceil(d / 5));
                for (int k = 1; k <= n; ++k) addDot(lastPos + (p - lastPos) * (static_cast<float>(k) / n));
            }
        }
        lastPos = p;
        addDot(p);
        bStartDraw = true;
    } else if (e.bEnd || e.bCancel) {
        // A tap without an accepted move lays no dot, so it does not count as a drawing, but the
        // buttons hidden at touch begin still come back.
        if (bStartDraw) bDrawEnd = true;
        if (groupBtns) groupBtns->setVisible(true);
    }
}

void PanelChallengeDailyChallenge::cleanDrawLine() {
    for (auto* dot : pointsList)
        if (dot && dot->parent()) dot->parent()->removeChild(dot);
    // Emptied together with the removal, so no pointer to a removed dot is kept.
    pointsList.clear();
    lastPos = glm::vec2(0, 0);
}

void PanelChallengeDailyChallenge::on_click_buttonOk() {
    engine::Log::info("---> on_click_buttonOk");
    // Stops a second press from spending another try during the entry delay. The drawing is
    // checked before subItem() for a similar reason: a refused press costs nothing.
    if (bAded) return;
    if (!bDrawEnd) {
        mgrAlert::alertText("请先画出传送阵~");
        return;
    }
    // No try left, no entry: the videos are the way in then.
    if (!mItem::Inst || !mItem::Inst->subItem(TRIES, 1, -1)) {
        engine::Log::warn("PanelChallengeDailyChallenge: no try left, the stage is not entered");
        mgrAlert::alertText("今日挑战次数已用完~");
        return;
    }
    enterStage();
}

void PanelChallengeDailyChallenge::on_click_buttonCancel() {
    engine::Log::info("---> on_click_buttonCancel");
    if (bAded) return;
    cleanDrawLine();
    bDrawEnd = false;
    bStartDraw = false;
}

void PanelChallengeDailyChallenge::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    if (!bAded) mgrAdv::dispatchAdv(advId);
}

void PanelChallengeDailyChallenge::on_click_buttonAd2() {
    engine::Log::info("---> on_click_buttonAd2");
    if (!bAded) mgrAdv::dispatchAdv(advId, "1");
}

void PanelChallengeDailyChallenge::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    if (!bAded) close(false);
}

void PanelChallengeDailyChallenge::enterStage() {
    if (bAded) return;
    // Set first, since this flag is what keeps a later button press or video event from starting a
    // second entry.
    bAded = true;
    addEffect(effPath, graphEff, 0, 100);
    int stageId = mgrChallengeEasterEggGame::getEasterEggStageId();
    // The hold spans the whole delay and is released only after the enter event has been sent in
    // the callback below.
    mgrChallengeEasterEggGame::holdWhileEntering(true);
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE, stageId);
    // The callback uses the weak reference for the panel and a copied stageId for the rest, so
    // sending the event and releasing the hold do not depend on the panel still existing.
    engine::WeakRef<PanelChallengeDailyChallenge> self(this);
    Timer::callLater(
        ENTER_DELAY,
        [self, stageId] {
            KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE, stageId);
            mgrChallengeEasterEggGame::holdWhileEntering(false);
            if (auto* p = self.get()) p->close();
        },
        this);
}
