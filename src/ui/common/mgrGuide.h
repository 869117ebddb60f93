#pragma once
// The data-driven tutorial: steps are guide_db rows. A screen registers the UI objects a step points
// at and asks for a step; the step is created once its objects are live and its pre-events were
// reported, shows PanelGuide, and completes when all its finish events were reported ("MSG_GUIDE_EVENT").
// Finished steps with bSave are kept under "mgrGuide". All state is static.
#include <map>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Node.h"

class PanelGuide;

class mgrGuide : public engine::Component {
  public:
    static inline const std::string RECORD_KEY = "mgrGuide";

    void start() override { init(); }

    // Resets the state, loads the record and listens to guide events (the component's start does this).
    static void init();
    static bool isFinished(const std::string& guideId);
    static bool isGuiding();
    static bool isAllGuideFinished();
    static void registerGuideNode(const std::string& name, engine::ui::Node* node);
    static void unregisterGuideNode(const std::string& name);
    static void startGuide(const std::string& guideId, bool bForce = false);
    static void endGuide();
    static void sendGuideMsg(const std::string& id);
    static void resetGuide(const std::string& guideId);
    static void forceFinishGuide(const std::string& guideId);
    static void installServiceHooks();

    static inline std::map<std::string, std::string> finishedGuideIds;
    static inline std::optional<std::string> curExecutingGuideId;
    static inline bool bStartGuide = false;
    static inline std::map<std::string, engine::WeakRef<engine::ui::Node>> bindedGuideNode;
    static inline std::map<std::string, std::string> finisedEventIds;
    static inline std::string lastGuideId;
    static inline engine::WeakRef<PanelGuide> guideMaskDialog;
    static inline bool bWaittingFinishEvent = false;

    static void reset();

  private:
    static void loadRecord();
    static void saveRecord();
    static void tryResumeGuide();
    static void createGuide();
    static void onGuideMsgEvent(const std::string& e);
    static bool isLive(const std::string& name);
    static void closeMask();
    static void clearStep();
    template <typename F>
    static void walkChain(const std::string& guideId, F&& f);
};
