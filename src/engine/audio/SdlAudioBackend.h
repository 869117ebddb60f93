#pragma once
// SDL_mixer playback: every one-shot and every source clip takes a mixer channel; decoded clips
// are kept for the run.
#include <map>
#include <memory>
#include <set>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
  public:
    ~SdlAudioBackend() override;
    // Opens the audio device; false (with a logged reason) when there is none.
    bool open();

    int createSource() override;
    void destroySource(int source) override;
    void playOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volume) override;
    void play(int source, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
    void stop(int source) override;
    void setVolume(int source, float volume) override;
    bool isPlaying(int source) const override;

  private:
    struct Source {
        float volume = 1;
        int mainChannel = -1;
        std::set<int> channels;  // one-shots and the main clip
    };
    Mix_Chunk* chunkOf(const std::shared_ptr<AudioClip>& clip);
    int startChannel(Source& s, const std::shared_ptr<AudioClip>& clip, int loops, float volume);
    void releaseChannel(int channel);

    bool open_ = false;
    int nextSource_ = 1;
    std::map<int, Source> sources_;
    std::map<int, float> channelVolume_;  // the per-play volume, scaled by the source volume
    std::map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, Mix_Chunk*>> chunks_;
};

}  // namespace engine
