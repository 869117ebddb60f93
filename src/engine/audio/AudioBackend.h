#pragma once
// What plays sound: sources by id, each with overlapping one-shots and one looping or single clip.
// The app installs SdlAudioBackend when a device opens, else SilentAudioBackend.
#include <memory>

#include "engine/res/AudioClip.h"

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int createSource() = 0;
    virtual void destroySource(int source) = 0;
    // Adds one more playing copy of the clip on the source, at volume 0..1.
    virtual void playOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volume) = 0;
    // Plays the clip from its start as the source's own clip (replacing the previous one).
    virtual void play(int source, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
    // Stops everything the source plays (its clip and its one-shots).
    virtual void stop(int source) = 0;
    virtual void setVolume(int source, float volume) = 0;
    // True while the source's own clip plays.
    virtual bool isPlaying(int source) const = 0;

    // The installed backend (a SilentAudioBackend until the app installs another).
    static AudioBackend& current();
    static void install(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
