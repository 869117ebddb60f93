/*
 * Keeps a one-second tick running and counts only while a recording is on. Start and stop requests
 * pass through the same support check and go to the SDK, with isStartRecording blocking repeated
 * ones. The count survives a stop, so canShareVideoRecord can judge the finished recording until
 * the next start sets it to zero.
 */
#include "ui/common/mgrVideoRecorder.h"

#include "framework/core/Timer.h"
#include "framework/data/FileRecord.h"
#include "framework/data/rixa_db.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/mgrSdk.h"

std::shared_ptr<Timer> mgrVideoRecorder::tick_;

mgrVideoRecorder::mgrVideoRecorder() { init(); }

void mgrVideoRecorder::init() {
    // An earlier tick is stopped first; two running ticks would count each second twice.
    if (tick_) tick_->stop();
    tick_ = Timer::callLoop(1.0f, [](Timer&) { onTimerLoop(); });
    auto v = FileRecord::getData(RECORD_VIDEO_KEY);
    // Without a saved choice, recording is switched on and that choice is written down.
    if (!v || v->empty()) {
        _userOpenVideoRecord = true;
        FileRecord::setData(RECORD_VIDEO_KEY, "1");
    } else {
        _userOpenVideoRecord = *v == "1";
    }
}

void mgrVideoRecorder::onTimerLoop() {
    if (!isStartRecording) return;
    ++lastRecordVideoTime;
    // The 300th counted tick ends the recording.
    if (lastRecordVideoTime >= maxRecordTime) stopRecordGameVideo();
}

void mgrVideoRecorder::startRecordGameVideo() {
    if (!isSupportRecord() || isStartRecording) return;
    isStartRecording = true;
    lastRecordVideoTime = 0;
    mgrSdk::recordGameVideo("start", static_cast<int>(kHostDuration));
}

void mgrVideoRecorder::stopRecordGameVideo() {
    if (!isSupportRecord() || !isStartRecording) return;
    isStartRecording = false;
    mgrSdk::recordGameVideo("stop", static_cast<int>(kHostDuration));
}

// Both the game's own setting and the player's switch must allow recording.
bool mgrVideoRecorder::isSupportRecord() { return isRixaOpenVideoRecord() && _userOpenVideoRecord; }

bool mgrVideoRecorder::isRixaOpenVideoRecord() { return db::rixa_db::isSupportRecordShare; }

void mgrVideoRecorder::setUserOpenVideoRecord(bool isOpen) {
    // Stop while the switch still allows it, so the host is not left recording.
    if (!isOpen) stopRecordGameVideo();
    _userOpenVideoRecord = isOpen;
    FileRecord::setData(RECORD_VIDEO_KEY, isOpen ? "1" : "0");
}

// A count of 15 is enough to share, 14 is not.
bool mgrVideoRecorder::canShareVideoRecord() {
    return isSupportRecord() && lastRecordVideoTime >= minRecordTime;
}

void mgrVideoRecorder::installServiceHooks() {
    ServiceHooks::isStartRecording = [] { return isStartRecording; };
    ServiceHooks::lastRecordVideoTime = [] { return static_cast<float>(lastRecordVideoTime); };
}

void mgrVideoRecorder::reset() {
    if (tick_) tick_->stop();
    tick_.reset();
    recordStatus = RECORD_STATUS::PRE_RECORD;
    isStartRecording = false;
    _userOpenVideoRecord = false;
    lastRecordVideoTime = 0;
}
