/*
 * Drives the carrier of a challenge run. start() draws the segment order, registers the event
 * handlers and requests the first segment; the event for a passed small stage requests the next
 * one. Each request goes from loadRunNodeByIndex through a template callback to onSegment, which
 * places the segment, extends the rail and, 0.1 s later, scales the enemies and announces
 * completion. The shared flag mgrChallengeGame::bRunNodeLoaded is lowered at the request and
 * raised at completion or failure. Failures meet in failRun, which acts once.
 */
#include "modes/challenge/GamePlayerParentChallenge.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "modes/challenge/ChallengeStage.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/GamePoints.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

// For length 5 the middle is 1, 2, 3 and a result may be 0, 3, 1, 2, 4; for length 2 the middle is
// empty and the result is 0, 1.
std::vector<int> GamePlayerParentChallenge::segmentOrder(int length) {
    if (length <= 1) return {0, 0};
    std::vector<int> middle;
    for (int i = 1; i < length - 1; ++i) middle.push_back(i);
    Tools::shuffle(middle);
    std::vector<int> order{0};
    order.insert(order.end(), middle.begin(), middle.end());
    order.push_back(length - 1);
    return order;
}

void GamePlayerParentChallenge::start() {
    curveFactor = kCurveFactor;
    mgrChallengeGame::clearAttrValue();
    ChallengeStage stage = ChallengeStage::current();
    int id = 0;
    // Only an id that parses as a number above 1000 sets the flag; onSegment then applies the
    // second hit point ratio as well.
    if (RunUtil::parseInt(stage.id, id) && id > 1000) bEasterEgg = true;
    int length = static_cast<int>(stage.smallRunNodeName.size());
    mgrChallengeGame::setSmallStageLength(length);
    // Child 0 is taken each time because detaching it moves the others down; a rising index would
    // skip every second child.
    if (SceneObject* root = posNodeRoot.get()) {
        while (root->childCount() > 0) root->child(0)->setParent(nullptr, true);
    }
    clearRoute();
    indexArr = segmentOrder(length);
    idx = 1;
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this, [this](const std::any&) { shake(nodeCamera.get()); });
    Bus::RegisterEvent(GamePlayerChallenge::FORWARD_MOVE_STAGE_CHANGED, this,
                       [this](const std::any& d) { bStopForwardMove = eventValue<bool>(d, false); });
    Bus::RegisterEvent(MSG::GAME_PASS_SMALL_STAGE_CHALLENGE, this, [this](const std::any&) {
        // Ids count from 1, so id 2 reads entry 1 of the order. Id 0 would wrap to a huge size_t
        // and fail the size test. With smallStageLength 1 and id 2, entry 1 still exists in {0,
        // 0}, and only the length test stops a second load.
        size_t pos = static_cast<size_t>(mgrChallengeGame::smallStageId - 1);
        // Past the last segment there is nothing to load; the last segment has no pass wall.
        if (pos < indexArr.size() && mgrChallengeGame::smallStageId <= mgrChallengeGame::smallStageLength)
            loadRunNodeByIndex(indexArr[pos]);
    });
    if (!stage.found || length == 0) {
        failRun("stage " + stage.id + " has no segments");
        return;
    }
    loadRunNodeByIndex(indexArr[0]);
}

// The handlers from start() capture a raw this, so they must be gone before the component is.
void GamePlayerParentChallenge::onDestroy() { KVEventDispatcher::RemoveEvent(this); }

// index is a position in the stage's name list, not in the run order, so callers translate through
// indexArr first. The ratios and the event id are read here and captured, so a stage id that
// changes during loading does not alter this segment's scaling.
void GamePlayerParentChallenge::loadRunNodeByIndex(int index) {
    KVEventDispatcher::DispatchEvent(MSG_START_LOAD_RUN_NODE_CHALLENGE);
    mgrChallengeGame::bRunNodeLoaded = false;
    ChallengeStage stage = ChallengeStage::current();
    if (index < 0 || index >= static_cast<int>(stage.smallRunNodeName.size())) {
        failRun("segment " + std::to_string(index) + " is not in stage " + stage.id);
        return;
    }
    std::string name = stage.smallRunNodeName[static_cast<size_t>(index)];
    float ratio = stage.hpRatio(mgrChallengeGame::smallStageId);
    // Stays 1 when the shown stage has no row, which leaves the scaled hit points unchanged.
    float eggRatio = 1;
    if (const auto* show = db::get_challenge_stage_db(std::to_string(mgrChallengeGame::curShowStageId)))
        eggRatio = show->obstacleHpRatioEasterEgg;
    int eventId = stage.smallStagePointEventId;
    std::string key = stage.prefabPreName + name + ".prefab";
    engine::WeakRef<GamePlayerParentChallenge> self(this);
    RunAssets::loadTemplate(
        key, 20, object(), [self, key, ratio, eggRatio, eventId](RunAssets::TemplatePtr tpl) {
            GamePlayerParentChallenge* me = self.get();
            if (!me) return;
            // A null template and a failed instantiation both end as a null seg, so one branch
            // handles both.
            SceneObject* seg = tpl ? RunAssets::instantiate(tpl, me->posNodeRoot.get()) : nullptr;
            if (!seg) {
                me->failRun("segment " + key + " did not load");
                return;
            }
            me->onSegment(seg, ratio, eggRatio, eventId);
        });
}

void GamePlayerParentChallenge::onSegment(SceneObject* seg, float ratio, float eggRatio, int eventId) {
    glm::vec3 p = seg->position();
    // The size is read before this segment is added: the first lands at z 0, the second at -119.9,
    // the third at -239.8.
    p.z = -kSegmentLength * static_cast<float>(runNodeListForOrder.size());
    seg->setPosition(p);
    runNodeListForOrder.emplace_back(seg);
    // A count that appendSegment leaves unchanged means a segment without a route, and the run
    // ends before its enemies are scaled.
    size_t before = routNodes.size();
    appendSegment(seg);
    if (routNodes.size() == before) {
        failRun("segment " + seg->name() + " has no route");
        return;
    }
    GameStatistics::statisCommonEvent(std::to_string(eventId), std::to_string(mgrChallengeGame::smallStageId),
                                      "0");
    // The delayed step holds only a weak reference and copied values. If the segment is gone by
    // then, the scaling is skipped but completion is still announced.
    engine::WeakRef<SceneObject> segRef(seg);
    bool egg = bEasterEgg;
    // Later: the enemies' start hooks have added the stage's bonus by then.
    Timer::callLater(
        0.1f,
        [segRef, ratio, eggRatio, egg]() {
            if (SceneObject* s = segRef.get()) {
                for (auto* enemy : s->getComponentsInChildren<GameObstacleHitChallenge>()) {
                    if (!enemy->object()->activeInHierarchy()) continue;
                    // With 50 hit points, ratio 1.5 and second ratio 1.3, this gives 75, then
                    // 97.5, floored to 97.
                    float scaled = ratio * static_cast<float>(enemy->hp());
                    if (egg) scaled *= eggRatio;
                    enemy->setHp(static_cast<int>(std::floor(scaled)));
                    enemy->refreshOriHp();
                    enemy->refreshText();
                }
            }
            KVEventDispatcher::DispatchEvent(MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE);
            mgrChallengeGame::bRunNodeLoaded = true;
        },
        object());
}

void GamePlayerParentChallenge::failRun(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    engine::Log::error("GamePlayerParentChallenge: " + why + "; the run ends");
    // Raised although the segment is missing, so that code polling the flag does not wait forever.
    mgrChallengeGame::bRunNodeLoaded = true;
    // playerRef must be set before the first failure: failed_ is already true here, so a later
    // call would not reach the hero.
    if (GamePlayerChallenge* hero = playerRef.get()) hero->failRun();
}

void GamePlayerParentChallenge::update() {
    GamePlayerChallenge* hero = playerRef.get();
    if (!hero || !hero->canRuning()) return;
    // The carrier moves first, so the hero's own step works from this frame's carrier position.
    doForwardMove();
    hero->customUpdate();
    if (mgrChallengeGame::curStageId == "1" && !mgrChallengeGame::bGuideFirstStage &&
        db::rixa_db::b_first_stage_guide_hit == 1 && object()->position().z < -28) {
        // Set before the dialog opens, so that the test above fails from now on and the hint
        // cannot open a second time.
        mgrChallengeGame::bGuideFirstStage = true;
        mgrChallengeGame::saveRecord();
        mgrChallengeGame::doPause();
        RunFeedback::alertDialog(kFirstStageHint, []() { mgrChallengeGame::doResume(); });
    }
}

void GamePlayerParentChallenge::doForwardMove() {
    GamePlayerChallenge* hero = playerRef.get();
    forwardMove(object(), bStopForwardMove, hero && hero->bJinXian ? kJinXianFactor : 1.0f);
}
