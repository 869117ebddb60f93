#pragma once
// Asks the host to record the screen during a run (start/stop through the SDK services), counts the
// recording's seconds, stops it at maxRecordTime and says whether it is long enough to share.
// All state is static.
#include <memory>
#include <string>

#include "engine/scene/Component.h"

class Timer;

enum class RECORD_STATUS { PRE_RECORD = 1, RECORDING = 2, RECORD_FINISH = 3 };

class mgrVideoRecorder : public engine::Component {
  public:
    static inline const std::string RECORD_VIDEO_KEY = "RECORD_VIDEO_KEY";
    static constexpr int minRecordTime = 15;
    static constexpr int maxRecordTime = 300;
    // The length sent to the host with both requests.
    static constexpr float kHostDuration = 120;

    mgrVideoRecorder();

    // Starts the 1 s tick and reads the player's switch (the component's creation does this).
    static void init();
    static void startRecordGameVideo();
    static void stopRecordGameVideo();
    static bool isSupportRecord();
    static bool isRixaOpenVideoRecord();
    // Turning the switch off stops a running recording first.
    static void setUserOpenVideoRecord(bool isOpen);
    static bool getUserOpenVideoRecord() { return _userOpenVideoRecord; }
    static bool canShareVideoRecord();
    static void onTimerLoop();
    static void installServiceHooks();

    static inline RECORD_STATUS recordStatus = RECORD_STATUS::PRE_RECORD;
    static inline bool isStartRecording = false;
    static inline bool _userOpenVideoRecord = false;
    static inline int lastRecordVideoTime = 0;

    static void reset();

  private:
    static std::shared_ptr<Timer> tick_;
};
