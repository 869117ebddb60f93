#pragma once
// A sound source: overlapping one-shots at a volume scale, and one clip of its own that plays once
// or loops. Plays through the installed AudioBackend.
#include <memory>

#include "engine/core/Object.h"
#include "engine/res/AudioClip.h"

namespace engine {

class AudioSource : public Object {
  public:
    AudioSource();
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Plays the source's clip from its start.
    void play();
    // Stops the clip and cuts every one-shot playing on this source.
    void stop();
    bool isPlaying() const;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void setVolume(float volume);

  private:
    int id_;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
};

}  // namespace engine
