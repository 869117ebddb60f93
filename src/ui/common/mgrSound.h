#pragma once
// Sound effects (one-shots on one shared source) and the looping background music (its own source),
// under the player's saved switches "sound" and "music". All state is static.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/res/AudioClip.h"
#include "engine/scene/Component.h"

class mgrSound : public engine::Component {
  public:
    using ClipCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;
    using ClipLoader = std::function<void(const std::string& key, ClipCallback)>;

    static inline const std::string RECORD_KEY_SOUND = "sound";
    static inline const std::string RECORD_KEY_MUSIC = "music";

    mgrSound();
    void onDestroy() override;

    static bool musicEnabled();
    static void setMusicEnabled(bool on);
    static bool soundEnabled();
    static void setSoundEnabled(bool on);
    static float soundVolume();
    static void setSoundVolume(float v);

    static void playSoundById(const std::string& id);
    static void playSound(const std::string& soundName);
    static void playSound(const std::shared_ptr<engine::AudioClip>& soundClip);
    static void playSoundIfTimeout(const std::string& soundName, float deltaTime);
    static void playMusicById(const std::string& id, bool loop);
    static void playMusic(const std::string& soundName, bool loop);
    static void pauseMusic();
    static void resumeMusic();
    static void pauseSound();
    static void resumeSound();

    // Makes the two sources (the component's creation does this; tests call it directly).
    static void createSources();
    static std::unique_ptr<engine::AudioSource> createAudio();
    // Fills the service hooks: music switch, pause and resume.
    static void installServiceHooks();

    // Owned here and freed by reset() or the component's destruction, never by exit handlers (the
    // audio backend may be gone by then).
    static inline engine::AudioSource* soundAudioSource = nullptr;
    static inline engine::AudioSource* musicAudioSource = nullptr;
    // The name of what the music source holds: "__none" until the first music started.
    static inline std::string musicSourceName = "__none";
    static inline std::map<std::string, std::shared_ptr<engine::AudioClip>> clipCache;
    static inline std::optional<std::string> lastMusicName;
    static inline std::map<std::string, double> soundPlayTime;
    // Loads a clip by asset key; ResLoader unless a test replaces it.
    static ClipLoader clipLoader;

    static void reset();

  private:
    static bool readSwitch(const std::string& key);
};
