#pragma once
// A backend that plays nothing and records what it was asked to do (tests and headless runs): the
// last KEPT_EVENTS requests, so a long headless session stays flat.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
  public:
    enum class Kind { OneShot, Play, Stop, Volume };
    struct Event {
        Kind kind;
        int source;
        std::string clip;  // clip name for OneShot and Play
        float volume;
        bool loop;
    };

    int createSource() override { return nextSource_++; }
    void destroySource(int source) override { stop(source); }
    void playOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volume) override;
    void play(int source, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
    void stop(int source) override;
    void setVolume(int source, float volume) override;
    // A looping clip plays until stopped; a single play counts as playing until stopped too.
    bool isPlaying(int source) const override;

    static constexpr size_t KEPT_EVENTS = 4096;
    const std::vector<Event>& events() const { return events_; }
    void clear() { events_.clear(); }

  private:
    void record(Event e);
    int nextSource_ = 1;
    std::vector<Event> events_;
    std::vector<int> playing_;
};

}  // namespace engine
