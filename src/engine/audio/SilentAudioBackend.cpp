#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine {

void SilentAudioBackend::playOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip) return;
    events_.push_back({Kind::OneShot, source, clip->name(), volume, false});
}

void SilentAudioBackend::play(int source, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!clip) return;
    events_.push_back({Kind::Play, source, clip->name(), volume, loop});
    if (!isPlaying(source)) playing_.push_back(source);
}

void SilentAudioBackend::stop(int source) {
    events_.push_back({Kind::Stop, source, "", 0, false});
    playing_.erase(std::remove(playing_.begin(), playing_.end(), source), playing_.end());
}

void SilentAudioBackend::setVolume(int source, float volume) {
    events_.push_back({Kind::Volume, source, "", volume, false});
}

bool SilentAudioBackend::isPlaying(int source) const {
    return std::find(playing_.begin(), playing_.end(), source) != playing_.end();
}

}  // namespace engine
