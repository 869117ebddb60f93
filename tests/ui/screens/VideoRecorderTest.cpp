/*
 * Runs the recorder's static interface frame by frame and compares the messages it sends with the
 * state it keeps. Each case calls init, starts a recording or checks the stored switch, and lets
 * time pass through seconds(). The cases that allow recording set the remote flag before init.
 * actions() keeps the sending order, so comparing whole vectors catches a missing, repeated or
 * misplaced message.
 */
#include "ScreenFixture.h"

namespace {

struct VideoRecorderTest : ScreenFixture {
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& j : fake->sentNamed("/c/recorderGameVideo")) out.push_back(j["data"]["action"]);
        return out;
    }
    // A little over n seconds, so float sums do not drop a tick.
    void seconds(int n) { frames(n * 60 + 2); }
};

TEST_F(VideoRecorderTest, FirstRunStoresTheSwitchOn) {
    mgrVideoRecorder::init();
    EXPECT_EQ(FileRecord::getData("RECORD_VIDEO_KEY"), "1");
    EXPECT_TRUE(mgrVideoRecorder::getUserOpenVideoRecord());
    // A stored "0" has to survive the second init; only the first run may fill in the default.
    FileRecord::setData("RECORD_VIDEO_KEY", "0");
    mgrVideoRecorder::init();
    EXPECT_FALSE(mgrVideoRecorder::getUserOpenVideoRecord());
}

TEST_F(VideoRecorderTest, RemoteFlagOffSendsNothing) {
    mgrVideoRecorder::init();
    mgrVideoRecorder::startRecordGameVideo();
    // Twenty seconds is past the fifteen that sharing needs, so a short recording cannot explain
    // the refusal.
    seconds(20);
    mgrVideoRecorder::stopRecordGameVideo();
    EXPECT_TRUE(actions().empty());
    EXPECT_FALSE(mgrVideoRecorder::canShareVideoRecord());
}

TEST_F(VideoRecorderTest, ShareNeedsFifteenSecondsAndTwoStartsSendOne) {
    db::rixa_db::isSupportRecordShare = true;
    mgrVideoRecorder::init();
    mgrVideoRecorder::startRecordGameVideo();
    mgrVideoRecorder::startRecordGameVideo();
    // 14 * 60 + 2 is 842 frames, just short of fifteen seconds; the 62 frames below bring it to
    // 904, just past 900.
    seconds(14);
    EXPECT_FALSE(mgrVideoRecorder::canShareVideoRecord());
    seconds(1);
    mgrVideoRecorder::stopRecordGameVideo();
    EXPECT_TRUE(mgrVideoRecorder::canShareVideoRecord());  // kept after the stop
    EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
    EXPECT_FLOAT_EQ(fake->sentNamed("/c/recorderGameVideo")[0]["data"]["durationTime"].get<float>(), 120);
}

TEST_F(VideoRecorderTest, LongRecordingStopsOnceAtThreeHundredSeconds) {
    db::rixa_db::isSupportRecordShare = true;
    mgrVideoRecorder::init();
    mgrVideoRecorder::startRecordGameVideo();
    // Runs ten seconds beyond the limit, so a stop repeated on later frames would show up as an
    // extra action.
    seconds(310);
    EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 300);
}

TEST_F(VideoRecorderTest, SwitchingOffMidRecordingStopsIt) {
    db::rixa_db::isSupportRecordShare = true;
    mgrVideoRecorder::init();
    mgrVideoRecorder::startRecordGameVideo();
    seconds(3);
    mgrVideoRecorder::setUserOpenVideoRecord(false);
    EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
    EXPECT_EQ(FileRecord::getData("RECORD_VIDEO_KEY"), "0");
    mgrVideoRecorder::setUserOpenVideoRecord(true);
    mgrVideoRecorder::startRecordGameVideo();  // a fresh recording starts
    EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop", "start"}));
    // No frame has run since the second start, so the three seconds of the first recording must
    // not carry over.
    EXPECT_EQ(mgrVideoRecorder::lastRecordVideoTime, 0);
}

}  // namespace
