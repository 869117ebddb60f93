#pragma once
// The carrier of a challenge run: it builds the route segment by segment (the first and last segments
// fixed, the middle ones shuffled), lines the segments up 119.9 apart along z, scales their enemies'
// hit points by the segment's position in the run, and carries the hero along the shared rail.
// Its own class: the route grows by segments and there is no sword flight.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/RouteRail.h"

namespace engine {
class SceneObject;
}
class GamePlayerChallenge;

class GamePlayerParentChallenge : public engine::Component, public IEventListener, public RouteRail {
  public:
    static constexpr float kSegmentLength = 119.9f;
    static constexpr float kCurveFactor = 1.2f;
    static constexpr float kJinXianFactor = 2.0f;
    static constexpr const char* MSG_START_LOAD_RUN_NODE_CHALLENGE = "MSG_START_LOAD_RUN_NODE_CHALLENGE";
    static constexpr const char* MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE = "MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE";
    static constexpr const char* kFirstStageHint = "以击破金柱子为目标，但不要碰到它";

    engine::WeakRef<GamePlayerChallenge> playerRef;
    engine::WeakRef<engine::SceneObject> posNodeRoot;
    engine::WeakRef<engine::SceneObject> nodeCamera;
    std::vector<engine::WeakRef<engine::SceneObject>> runNodeListForOrder;
    std::vector<int> indexArr;
    bool bEasterEgg = false;
    bool bStopForwardMove = false;

    // The order of a run of L segments: 0, 1..L-2 shuffled, L-1 ([0, 0] for one segment).
    static std::vector<int> segmentOrder(int length);

    bool isListenerValid() override { return true; }
    void start() override;
    void update() override;
    void onDestroy() override;

    void loadRunNodeByIndex(int index);
    void doForwardMove();

  private:
    void onSegment(engine::SceneObject* seg, float ratio, float eggRatio, int eventId);
    // Ends the run as a loss: a segment that is missing or has no route would leave it waiting.
    void failRun(const std::string& why);
    bool failed_ = false;
};
