/*
 * Checks music and effect playback in mgrSound against a silent audio backend that records each
 * request. Clip loads wait in the fixture until answerClip delivers or fails them, so a test
 * decides what happens between request and arrival. Because answered loads leave the waiting list,
 * a loadsOf of 0 after an answer means that no new load was asked for. The two switches are stored
 * as text in FileRecord.
 */
#include "ScreenFixture.h"

namespace {

using Kind = engine::SilentAudioBackend::Kind;

struct SoundTest : ScreenFixture {};

TEST_F(SoundTest, FreshRecordHasBothOnAndTheBackgroundMusicLoops) {
    EXPECT_TRUE(mgrSound::musicEnabled());
    EXPECT_TRUE(mgrSound::soundEnabled());
    // The false asks for no looping and is overridden, as the recorded Play event shows.
    mgrSound::playMusicById("1", false);  // the music always loops
    answerClip("bgm_main.wav");
    auto plays = audioEvents(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "bgm_main.wav");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(mgrSound::musicSourceName, "bgm_main.wav");
}

TEST_F(SoundTest, SwitchTextsOtherThanOneCountAsOff) {
    struct Case {
        const char* saved;
        bool on;
    };
    for (Case c : {Case{"1", true}, Case{"", true}, Case{"0", false}, Case{"x", false}}) {
        FileRecord::setData("music", c.saved);
        FileRecord::setData("sound", c.saved);
        // The loop rewrites the record without resetting mgrSound, so the switches have to be read
        // from the record on each call.
        EXPECT_EQ(mgrSound::musicEnabled(), c.on) << c.saved;
        EXPECT_EQ(mgrSound::soundEnabled(), c.on) << c.saved;
    }
}

TEST_F(SoundTest, MusicOffBeforeTheFirstRequestStartsWhenSwitchedOn) {
    mgrSound::setMusicEnabled(false);
    EXPECT_EQ(FileRecord::getData("music"), "0");
    mgrSound::playMusicById("1", true);
    // While music is off the request is only remembered; switching it on issues the load.
    EXPECT_EQ(loadsOf("bgm_main.wav"), 0);
    mgrSound::setMusicEnabled(true);
    EXPECT_EQ(FileRecord::getData("music"), "1");
    EXPECT_EQ(loadsOf("bgm_main.wav"), 1);
    answerClip("bgm_main.wav");
    ASSERT_EQ(audioEvents(Kind::Play).size(), 1u);
    EXPECT_TRUE(audioEvents(Kind::Play)[0].loop);
}

TEST_F(SoundTest, MusicOffAndOnRestartsTheHeldClipWithoutALoad) {
    mgrSound::playMusic("bgm_main.wav", true);
    answerClip("bgm_main.wav");
    mgrSound::setMusicEnabled(false);
    EXPECT_EQ(audioEvents(Kind::Stop).size(), 1u);
    mgrSound::setMusicEnabled(true);
    // The clip from the first load is still held, so the second Play needs no new one.
    EXPECT_EQ(loadsOf("bgm_main.wav"), 0);
    EXPECT_EQ(audioEvents(Kind::Play).size(), 2u);
}

TEST_F(SoundTest, MusicThatFailsToLoadLogsAndKeepsTheOldOne) {
    std::vector<std::string> logs;
    engine::Log::setSink([&](engine::LogLevel, const std::string& m) { logs.push_back(m); });
    mgrSound::playMusic("bgm_main.wav", true);
    answerClip("bgm_main.wav");
    mgrSound::playMusic("bgm_missing.wav", true);
    answerClip("bgm_missing.wav", false);
    // The name changes only with a clip that arrived, so a failed load leaves the earlier music in
    // place.
    EXPECT_EQ(mgrSound::musicSourceName, "bgm_main.wav");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "load sound error:bgm_missing.wav"), logs.end());
}

TEST_F(SoundTest, EffectsAreCachedAndSilencedByTheirSwitch) {
    mgrSound::playSoundById("10002");
    answerClip("sfx_coin.wav");
    mgrSound::playSoundById("10002");  // from the cache, no load
    EXPECT_EQ(loadsOf("sfx_coin.wav"), 0);
    EXPECT_EQ(audioEvents(Kind::OneShot).size(), 2u);

    mgrSound::setSoundEnabled(false);
    EXPECT_EQ(FileRecord::getData("sound"), "0");
    EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 0);
    mgrSound::playSoundById("10002");
    // Must not store a play time: a silent call would otherwise throttle the first audible one
    // after switching on.
    mgrSound::playSoundIfTimeout("sfx_coin.wav", 0.5f);
    EXPECT_TRUE(mgrSound::soundPlayTime.empty());  // nothing recorded while off
    EXPECT_EQ(audioEvents(Kind::OneShot).size(), 2u);
    mgrSound::setSoundEnabled(true);
    EXPECT_EQ(audioEvents(Kind::OneShot).size(), 2u);  // nothing replayed
    EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 1);
}

TEST_F(SoundTest, ClipArrivingWhileEffectsAreOffIsCachedNotPlayed) {
    mgrSound::playSound("sfx_hit.wav");
    mgrSound::setSoundEnabled(false);
    // The switch is checked again on arrival, not just at the request; the clip is kept for later
    // plays.
    answerClip("sfx_hit.wav");
    EXPECT_TRUE(mgrSound::clipCache.count("sfx_hit.wav"));
    EXPECT_TRUE(audioEvents(Kind::OneShot).empty());
}

TEST_F(SoundTest, FailedEffectIsRememberedAndNotRetried) {
    mgrSound::playSound("sfx_gone.wav");
    answerClip("sfx_gone.wav", false);
    mgrSound::playSound("sfx_gone.wav");
    // A second attempt would wait here as 1; the failure is remembered, so nothing is requested.
    EXPECT_EQ(loadsOf("sfx_gone.wav"), 0);
    EXPECT_TRUE(audioEvents(Kind::OneShot).empty());
    mgrSound::playSoundById("no-such-row");  // plays nothing
}

TEST_F(SoundTest, PlaySoundIfTimeoutThrottlesByGameTime) {
    // Put straight into the cache, so that plays are immediate and no load has to be answered.
    mgrSound::clipCache["sfx_hit.wav"] = std::make_shared<engine::AudioClip>("RIFF");
    struct Step {
        int framesBefore;
        size_t played;
    };
    // 0 s plays, 0.25 s and 0.48 s are throttled, just over 0.5 s plays again.
    for (Step s : {Step{0, 1}, Step{15, 1}, Step{14, 1}, Step{2, 2}}) {
        // At 60 frames a second the calls fall at frames 0, 15, 29 and 31, and 31 / 60 is about
        // 0.52 s. Throttled calls must not renew the stored time, or the last call would come only
        // 2 frames after it and stay silent.
        frames(s.framesBefore);
        mgrSound::playSoundIfTimeout("sfx_hit.wav", 0.5f);
        EXPECT_EQ(audioEvents(Kind::OneShot).size(), s.played);
    }
}

}  // namespace
