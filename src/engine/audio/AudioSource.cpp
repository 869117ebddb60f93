/*
 * Forwards each sound call to the current backend under the id taken at construction. That id
 * belongs to the backend current at that moment, so the backend is installed before sources are
 * created.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"

namespace engine {

AudioSource::AudioSource() : id_(AudioBackend::current().createSource()) {}

AudioSource::~AudioSource() { AudioBackend::current().destroySource(id_); }

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (clip) AudioBackend::current().playOneShot(id_, clip, std::clamp(volumeScale, 0.0f, 1.0f));
}

void AudioSource::play() {
    // The clip itself plays at full volume; the source's volume reaches the backend separately,
    // through setVolume.
    if (clip_) AudioBackend::current().play(id_, clip_, loop_, 1.0f);
}

void AudioSource::stop() { AudioBackend::current().stop(id_); }

bool AudioSource::isPlaying() const { return AudioBackend::current().isPlaying(id_); }

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend::current().setVolume(id_, volume_);
}

}  // namespace engine
