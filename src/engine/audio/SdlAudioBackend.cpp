/*
 * Plays clips through SDL_mixer, whose channels are shared by all sources. open must succeed
 * before anything sounds; until then calls only keep the books. playOneShot and play both go
 * through startChannel, which decodes the clip once, takes a free channel and notes it in the
 * source's set. A channel that ends by itself stays in that set until it is used again or the
 * source is stopped.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.7 gives 89.6 + 0.5, cut to 90.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    if (!open_) return;
    // Channels are halted before their chunks are freed, and chunks are freed before the mixer
    // that made them closes.
    Mix_HaltChannel(-1);
    for (auto& [k, v] : chunks_) Mix_FreeChunk(v.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn(str("audio: no audio device (", SDL_GetError(), "); playing silently"));
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warn(str("audio: cannot open mixer (", Mix_GetError(), "); playing silently"));
        // Undoes the successful SDL_InitSubSystem, since the destructor skips its clean-up while
        // open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // At most 32 sounds play at once, over all sources together.
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

int SdlAudioBackend::createSource() {
    sources_[nextSource_] = Source{};
    return nextSource_++;
}

void SdlAudioBackend::destroySource(int source) {
    stop(source);
    sources_.erase(source);
}

Mix_Chunk* SdlAudioBackend::chunkOf(const std::shared_ptr<AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.second;
    SDL_RWops* rw = SDL_RWFromConstMem(clip->data().data(), static_cast<int>(clip->data().size()));
    // The 1 makes the mixer close rw, whether or not decoding works.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) Log::error(str("audio: cannot decode ", clip->name(), ": ", Mix_GetError()));
    // A clip that cannot be decoded is remembered as such and not tried again.
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

void SdlAudioBackend::releaseChannel(int channel) {
    for (auto& [id, s] : sources_) {
        s.channels.erase(channel);
        if (s.mainChannel == channel) s.mainChannel = -1;
    }
}

int SdlAudioBackend::startChannel(Source& s, const std::shared_ptr<AudioClip>& clip, int loops,
                                  float volume) {
    if (!open_ || !clip) return -1;
    Mix_Chunk* chunk = chunkOf(clip);
    if (!chunk) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0) return -1;  // every channel busy: the sound is skipped
    // A reused channel may still be listed under the source that had it before, whose stop or
    // setVolume would then hit the new sound. It must be cleared before the insert below, or the
    // new claim would go too.
    releaseChannel(ch);     // the mixer reuses finished channels
    s.channels.insert(ch);
    channelVolume_[ch] = volume;
    // The two volumes multiply: a clip at 0.5 on a source at 0.5 is mixed at 0.25, or 32 of 128.
    Mix_Volume(ch, mixVolume(volume * s.volume));
    return ch;
}

void SdlAudioBackend::playOneShot(int source, const std::shared_ptr<AudioClip>& clip, float volume) {
    auto it = sources_.find(source);
    if (it != sources_.end()) startChannel(it->second, clip, 0, volume);
}

void SdlAudioBackend::play(int source, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    Source& s = it->second;
    // releaseChannel resets mainChannel once another sound takes the channel, so this halts only
    // the source's own clip.
    if (s.mainChannel >= 0) {
        Mix_HaltChannel(s.mainChannel);
        s.channels.erase(s.mainChannel);
        s.mainChannel = -1;
    }
    // The mixer counts repeats: -1 loops without end and 0 plays once. With no free channel
    // mainChannel becomes -1, and isPlaying reports false.
    s.mainChannel = startChannel(s, clip, loop ? -1 : 0, volume);
}

void SdlAudioBackend::stop(int source) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    for (int ch : it->second.channels) {
        if (open_) Mix_HaltChannel(ch);
    }
    it->second.channels.clear();
    it->second.mainChannel = -1;
}

void SdlAudioBackend::setVolume(int source, float volume) {
    auto it = sources_.find(source);
    if (it == sources_.end()) return;
    it->second.volume = volume;
    for (int ch : it->second.channels) {
        // Computed from the volume the clip was started with, not the present one, so a source
        // turned down to 0 and up again regains its balance.
        if (open_) Mix_Volume(ch, mixVolume(channelVolume_[ch] * volume));
    }
}

bool SdlAudioBackend::isPlaying(int source) const {
    auto it = sources_.find(source);
    // The check for 0 or more matters: Mix_Playing(-1) would count the playing channels of every
    // source.
    return open_ && it != sources_.end() && it->second.mainChannel >= 0 &&
           Mix_Playing(it->second.mainChannel);
}

}  // namespace engine
