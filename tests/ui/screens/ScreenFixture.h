#pragma once
// Panel tests of the shared screens: the packed content served with only the start-up packages loaded
// (a screen loads its own; a test needing more names it with addShipped), a fresh save record, default remote
// values, the source tables, a scripted SDK backend and the audio managers with an in-memory loader.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "framework/core/PanelFixture.h"
#include "framework/data/CfgLoader.h"
#include "support/FakeServices.h"
#include "ui/common/mgrGuide.h"
#include "ui/common/mgrSound.h"
#include "ui/common/mgrVideoRecorder.h"

struct ScreenFixture : PanelFixture {
    FakeSdkBackend* fake = nullptr;
    engine::SilentAudioBackend* audio = nullptr;
    // Clip loads wait here until the test answers them (clip name -> callbacks).
    std::map<std::string, std::vector<mgrSound::ClipCallback>> pendingClips;
    std::vector<std::string> missingClips;

    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        audio = backend.get();
        engine::AudioBackend::install(std::move(backend));
        fake = FakeServices::start();
        CfgLoader::reset();
        ASSERT_TRUE(CfgLoader::loadFromSource());
        mgrSound::reset();
        mgrSound::createSources();
        mgrSound::clipLoader = [this](const std::string& key, mgrSound::ClipCallback cb) {
            pendingClips[key].push_back(std::move(cb));
        };
        mgrVideoRecorder::reset();
        mgrGuide::reset();
    }
    void TearDown() override {
        mgrGuide::reset();
        mgrVideoRecorder::reset();
        mgrSound::reset();
        FakeServices::stop();
        CfgLoader::reset();
        engine::AudioBackend::install(std::make_unique<engine::SilentAudioBackend>());
        PanelFixture::TearDown();
    }
    // Answers every waiting load of the sound file (null when it failed).
    void answerClip(const std::string& file, bool ok = true) {
        std::string key = "Assets/Game/sound/" + file;
        auto waiting = std::move(pendingClips[key]);
        pendingClips.erase(key);
        for (auto& cb : waiting) {
            std::shared_ptr<engine::AudioClip> clip;
            if (ok) {
                clip = std::make_shared<engine::AudioClip>("RIFF");
                clip->setName(file);
            }
            cb(clip);
        }
    }
    int loadsOf(const std::string& file) const {
        auto it = pendingClips.find("Assets/Game/sound/" + file);
        return it == pendingClips.end() ? 0 : static_cast<int>(it->second.size());
    }
    // Audio requests of a kind, in order.
    std::vector<engine::SilentAudioBackend::Event> audioEvents(engine::SilentAudioBackend::Kind kind) const {
        std::vector<engine::SilentAudioBackend::Event> out;
        for (const auto& e : audio->events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // Statistics ids posted so far.
    std::vector<std::string> statIds() const {
        std::vector<std::string> ids;
        for (const auto& j : fake->sentNamed("/c/postTallyhub")) {
            const auto& d = j["data"];
            if (d.is_array() && d.size() > 1 && d[1].is_string()) ids.push_back(d[1].get<std::string>());
        }
        return ids;
    }
};
