/*
 * Turns requests into entries of one bounded event list and keeps a separate list of playing
 * source ids, which play adds to, stop removes from and isPlaying searches.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <utility>

namespace engine {

void SilentAudioBackend::playOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip) return;
    record({Kind::OneShot, source, clip->name(), volume, false});
}

void SilentAudioBackend::play(int source, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!clip) return;
    record({Kind::Play, source, clip->name(), volume, loop});
    // An id enters the list once, however often its source is played.
    if (!isPlaying(source)) playing_.push_back(source);
}

void SilentAudioBackend::stop(int source) {
    record({Kind::Stop, source, "", 0, false});
    playing_.erase(std::remove(playing_.begin(), playing_.end(), source), playing_.end());
}

void SilentAudioBackend::setVolume(int source, float volume) {
    record({Kind::Volume, source, "", volume, false});
}

// At 4096 entries the first 2048 are erased before the append, so the list then holds 2049.
void SilentAudioBackend::record(Event e) {
    // The oldest half goes once the list is full: the recent requests are what tests read.
    if (events_.size() >= KEPT_EVENTS) events_.erase(events_.begin(), events_.begin() + KEPT_EVENTS / 2);
    events_.push_back(std::move(e));
}

bool SilentAudioBackend::isPlaying(int source) const {
    return std::find(playing_.begin(), playing_.end(), source) != playing_.end();
}

}  // namespace engine
