/*
 * Plays effects and music from two static audio sources. An effect goes from id to table row to
 * file name, then comes from clipCache or through clipLoader, and is played as a one-shot. Music
 * is loaded for each start and placed in its own source, while lastMusicName remembers what to
 * resume. The saved switches are read again at each play, so a change takes effect at once. The
 * sources must exist before anything is heard; without them the play methods do nothing audible.
 */
#include "ui/common/mgrSound.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/assets/ResLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/services/ServiceHooks.h"


namespace {
void loadFromRes(const std::string& key, mgrSound::ClipCallback cb) {
    ResLoader::loadRes<engine::AudioClip>(key, std::move(cb));
}
std::string soundPath(const std::string& name) { return "Assets/Game/sound/" + name; }
}  // namespace

mgrSound::ClipLoader mgrSound::clipLoader = loadFromRes;

mgrSound::mgrSound() { createSources(); }

void mgrSound::onDestroy() {
    delete soundAudioSource;
    delete musicAudioSource;
    soundAudioSource = nullptr;
    musicAudioSource = nullptr;
}

// Replaces both sources; deleting null on the first call is harmless. The name returns to "__none"
// because the new music source holds no clip, so resumeMusic loads the music again.
void mgrSound::createSources() {
    delete soundAudioSource;
    delete musicAudioSource;
    soundAudioSource = createAudio().release();
    musicAudioSource = createAudio().release();
    musicSourceName = "__none";
}

std::unique_ptr<engine::AudioSource> mgrSound::createAudio() {
    return std::make_unique<engine::AudioSource>();
}

// A missing or empty record means on, so a new player hears sound. Otherwise only "1" is on.
bool mgrSound::readSwitch(const std::string& key) {
    auto v = FileRecord::getData(key);
    if (!v || v->empty()) return true;
    return *v == "1";
}

bool mgrSound::musicEnabled() { return readSwitch(RECORD_KEY_MUSIC); }

void mgrSound::setMusicEnabled(bool on) {
    // The switch is saved before resuming, because playMusic reads it again and would only note
    // the name if it still said off.
    FileRecord::setData(RECORD_KEY_MUSIC, on ? "1" : "0");
    if (on)
        resumeMusic();
    else
        pauseMusic();
}

bool mgrSound::soundEnabled() { return readSwitch(RECORD_KEY_SOUND); }

void mgrSound::setSoundEnabled(bool on) {
    FileRecord::setData(RECORD_KEY_SOUND, on ? "1" : "0");
    if (on)
        resumeSound();
    else
        pauseSound();
}

float mgrSound::soundVolume() { return soundAudioSource ? soundAudioSource->volume() : 1.0f; }

void mgrSound::setSoundVolume(float v) {
    if (soundAudioSource) soundAudioSource->setVolume(v);
}

void mgrSound::playSoundById(const std::string& id) {
    if (const db::sound_db* row = db::get_sound_db(id)) playSound(row->fileName);
}

// Looks in the cache before loading. A failed load is cached as null, so later calls for that name
// end quietly in the other overload and do not load again until reset().
void mgrSound::playSound(const std::string& soundName) {
    if (soundName.empty() || !soundEnabled()) return;
    auto it = clipCache.find(soundName);
    if (it != clipCache.end()) return playSound(it->second);
    clipLoader(soundPath(soundName), [soundName](std::shared_ptr<engine::AudioClip> clip) {
        clipCache[soundName] = clip;
        if (clip) playSound(clip);
    });
}

void mgrSound::playSound(const std::shared_ptr<engine::AudioClip>& soundClip) {
    if (!soundClip || !soundAudioSource || !soundEnabled()) return;
    float volume = soundVolume();
    if (volume > 0) soundAudioSource->playOneShot(soundClip, volume);
}

void mgrSound::playSoundIfTimeout(const std::string& soundName, float deltaTime) {
    if (!soundEnabled()) return;
    double now = engine::Engine::instance().clock().time();
    auto it = soundPlayTime.find(soundName);
    if (it != soundPlayTime.end() && now < it->second) return;
    soundPlayTime[soundName] = now + deltaTime;
    playSound(soundName);
}

void mgrSound::playMusicById(const std::string& id, bool) {
    if (const db::sound_db* row = db::get_sound_db(id)) playMusic(row->fileName, true);
}

void mgrSound::playMusic(const std::string& soundName, bool loop) {
    if (soundName.empty()) return;
    if (!musicEnabled()) {
        // While music is off the wanted name is kept, so that switching it on starts this piece.
        lastMusicName = soundName;
        return;
    }
    clipLoader(soundPath(soundName), [soundName, loop](std::shared_ptr<engine::AudioClip> clip) {
        if (!clip) {
            engine::Log::warn("load sound error:" + soundName);
            return;
        }
        // The clip may arrive after the call returned, so the switch and the source are checked
        // again here. The names below change only once the clip is playing.
        if (!musicEnabled() || !musicAudioSource) return;
        musicAudioSource->setLoop(loop);
        musicAudioSource->setClip(clip);
        musicAudioSource->play();
        lastMusicName = soundName;
        musicSourceName = soundName;
    });
}

void mgrSound::pauseMusic() {
    if (musicAudioSource) musicAudioSource->stop();
}

// Replays the loaded clip only if it is the wanted one. If A was loaded and B was requested while
// music was off, the names differ and B is loaded instead.
void mgrSound::resumeMusic() {
    if (!lastMusicName || lastMusicName->empty()) return;
    if (musicAudioSource && musicSourceName == *lastMusicName && musicAudioSource->clip()) {
        musicAudioSource->play();
        return;
    }
    playMusic(*lastMusicName, true);
}

void mgrSound::pauseSound() {
    // Volume 0 also makes playSound skip its one-shot. resumeSound sets the volume to 1, not to
    // the value it had before.
    setSoundVolume(0);
    if (soundAudioSource) soundAudioSource->stop();
}

void mgrSound::resumeSound() { setSoundVolume(1); }

void mgrSound::installServiceHooks() {
    ServiceHooks::isMusicOn = [] { return musicEnabled(); };
    ServiceHooks::pauseMusic = [] { pauseMusic(); };
    ServiceHooks::resumeMusic = [] { resumeMusic(); };
    ServiceHooks::playClickSound = [](const std::string& file) { playSound(file); };
}

void mgrSound::reset() {
    delete soundAudioSource;
    delete musicAudioSource;
    soundAudioSource = nullptr;
    musicAudioSource = nullptr;
    musicSourceName = "__none";
    clipCache.clear();
    lastMusicName.reset();
    soundPlayTime.clear();
    clipLoader = loadFromRes;
}
