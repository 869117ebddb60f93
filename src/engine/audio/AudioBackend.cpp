/*
 * Holds the one installed backend in a function-local static, made on first use, so current has
 * one to return from the start; installing null brings back a silent one.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/SilentAudioBackend.h"

namespace engine {
namespace {
std::unique_ptr<AudioBackend>& installed() {
    static std::unique_ptr<AudioBackend> b = std::make_unique<SilentAudioBackend>();
    return b;
}
}  // namespace

AudioBackend& AudioBackend::current() { return *installed(); }

void AudioBackend::install(std::unique_ptr<AudioBackend> backend) {
    installed() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
