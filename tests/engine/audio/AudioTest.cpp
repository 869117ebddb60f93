/*
 * Checks two audio backends through the same AudioSource calls. The silent one is judged by the
 * list of events it records, the SDL one by what the sources report while running on SDL's dummy
 * driver. Each test that uses sources installs a backend first, keeps the sources in an inner
 * block so they are gone before the backend is replaced, and ends with install(nullptr). Clips are
 * built in memory, so no sound files are needed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

using namespace engine;

namespace {
// 0.1 s of a 16-bit mono tone as WAV bytes.
std::string toneWav() {
    // 2205 samples at 22050 per second give 0.1 s, and at two bytes each the data is 4410 bytes.
    std::string pcm;
    for (int i = 0; i < 2205; ++i) {
        int16_t s = static_cast<int16_t>(8000 * std::sin(i * 0.2));
        pcm.append(reinterpret_cast<const char*>(&s), 2);
    }
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 36 header bytes plus the samples, here 4446. The byte
    // rate 44100 is 22050 samples times 2 bytes, and the block size is 2.
    return "RIFF" + u32(36 + pcm.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) +
           u16(2) + u16(16) + "data" + u32(pcm.size()) + pcm;
}
std::shared_ptr<AudioClip> clip(const std::string& name, std::string data = toneWav()) {
    auto c = std::make_shared<AudioClip>(std::move(data));
    c->setName(name);
    return c;
}
}  // namespace

TEST(SilentAudio, RecordsOneShotsMusicAndStops) {
    // The raw pointer stays behind for reading events after install takes ownership.
    auto* silent = new SilentAudioBackend;
    AudioBackend::install(std::unique_ptr<AudioBackend>(silent));
    {
        AudioSource effects, music;
        effects.playOneShot(clip("btn.wav"), 0.5f);
        effects.playOneShot(clip("coin.wav"));
        effects.playOneShot(nullptr);  // a missing clip plays nothing
        music.setClip(clip("bgm.wav"));
        music.setLoop(true);
        music.play();
        EXPECT_TRUE(music.isPlaying());
        EXPECT_FALSE(effects.isPlaying());
        music.stop();
        EXPECT_FALSE(music.isPlaying());
        using K = SilentAudioBackend::Kind;
        const auto& ev = silent->events();
        // Two shots, one play and one stop; the null clip leaves no event.
        ASSERT_EQ(ev.size(), 4u);
        EXPECT_EQ(ev[0].kind, K::OneShot);
        EXPECT_EQ(ev[0].clip, "btn.wav");
        EXPECT_FLOAT_EQ(ev[0].volume, 0.5f);
        EXPECT_EQ(ev[1].clip, "coin.wav");
        EXPECT_EQ(ev[2].kind, K::Play);
        EXPECT_TRUE(ev[2].loop);
        EXPECT_EQ(ev[3].kind, K::Stop);
        EXPECT_NE(ev[0].source, ev[2].source);
    }
    AudioBackend::install(nullptr);
}

// A long headless session keeps only the recent requests: the record stays flat, the newest is last.
TEST(SilentAudio, KeepsABoundedRecordOfTheLatestRequests) {
    SilentAudioBackend silent;
    auto c = clip("hit.wav");
    // The volume doubles as a serial number, so the last event can be recognised as request 19999.
    for (int i = 0; i < 20000; ++i) silent.playOneShot(1, c, static_cast<float>(i));
    EXPECT_LE(silent.events().size(), SilentAudioBackend::KEPT_EVENTS);
    EXPECT_GE(silent.events().size(), SilentAudioBackend::KEPT_EVENTS / 2);
    EXPECT_FLOAT_EQ(silent.events().back().volume, 19999.0f);
}

TEST(SdlAudio, PlaysOverlappingShotsAndLoopsOnTheDummyDevice) {
    // SDL reads this variable when audio starts, so it is set before open().
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = std::make_unique<SdlAudioBackend>();
    if (!backend->open()) GTEST_SKIP() << "no SDL dummy audio driver";
    AudioBackend::install(std::move(backend));
    {
        AudioSource effects, music;
        effects.playOneShot(clip("a.wav"), 0.7f);
        effects.playOneShot(clip("b.wav"), 0.7f);
        effects.playOneShot(clip("broken.wav", "not a wav"));  // logged, skipped
        music.setClip(clip("bgm.wav"));
        music.setLoop(true);
        music.play();
        EXPECT_TRUE(music.isPlaying());
        music.setVolume(0.2f);
        effects.stop();
        EXPECT_TRUE(music.isPlaying());
        music.stop();
        EXPECT_FALSE(music.isPlaying());
    }
    AudioBackend::install(nullptr);
}
