/*
 * Plays clips through SDL_mixer channels and hands out voice numbers in place of channel numbers.
 * Play converts a clip on first use, takes a free channel and records the new voice in
 * channelVoice_; the other calls look the voice up there and do nothing when it is over. A
 * converted chunk points into a buffer owned by chunks_, so the buffer has to outlive the
 * playback. Open takes the audio subsystem and device, and the destructor gives them back in
 * reverse order.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"

namespace platform {

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const AudioDef& def) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info(std::string("Audio: no audio system (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    if (Mix_OpenAudio(def.frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        log::Info(std::string("Audio: no audio device (") + Mix_GetError() + "); playing silently");
        // Balances the SDL_InitSubSystem above, which SDL counts; no object exists yet whose
        // destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with another format than the one asked for. ChunkFor converts to what is
    // reported here.
    Mix_QuerySpec(&frequency, &format, &channels);
    b->frequency_ = frequency;
    b->format_ = format;
    b->channels_ = channels;
    int mixChannels = Mix_AllocateChannels(std::max(1, def.mixChannels));
    b->channelVoice_.assign(static_cast<size_t>(mixChannels), 0);
    log::Info("Audio: device open at " + std::to_string(frequency) + " Hz, " +
              std::to_string(channels) + " channels");
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels halt first, since the chunks and buffers they read are freed next; chunks must go
    // before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [_, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        // The map is keyed by address alone, so the weak pointer confirms that the entry belongs
        // to this very clip.
        if (it->second.clip.lock() == clip) return it->second.chunk;
        // A freed clip's address came back for a new one: its old sound goes (and stops).
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    if (clip->samples.empty() || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0)
        return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate,
                          format_, static_cast<Uint8>(channels_), frequency_) < 0) {
        log::Warn("Audio: cannot convert " + clip->name + ": " + SDL_GetError());
        return nullptr;
    }
    Converted c;
    c.clip = clip;
    size_t bytes = clip->samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate size: len_mult
    // times the source bytes.
    c.data.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c.data.data(), clip->samples.data(), bytes);
    cvt.buf = c.data.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        log::Warn("Audio: cannot convert " + clip->name + ": " + SDL_GetError());
        return nullptr;
    }
    // Shrinking does not reallocate, and the chunk made next takes its pointer from the final
    // buffer.
    c.data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    // Moving a vector hands over its heap block, so the chunk's pointer into `data` stays valid
    // inside the map.
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

// A channel keeps its last voice number after the sound ends, hence the Mix_Playing check. Once
// the channel is reused the number is overwritten, and the old voice is no longer found.
int MixerAudioBackend::ChannelOf(Voice voice) const {
    if (voice == 0) return -1;
    for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] == voice) return Mix_Playing(static_cast<int>(ch)) ? int(ch) : -1;
    return -1;
}

AudioBackend::Voice MixerAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip,
                                            float volume, bool loop) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // The first -1 picks a free channel; the loop count -1 repeats without end, 0 plays once.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || static_cast<size_t>(ch) >= channelVoice_.size()) return 0;  // all busy
    // Set on every play, because a channel keeps the volume its previous sound left.
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Voice v = next_++;
    channelVoice_[static_cast<size_t>(ch)] = v;
    return v;
}

void MixerAudioBackend::Stop(Voice voice) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudioBackend::FadeOut(Voice voice, float seconds) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    int ms = static_cast<int>(seconds * 1000);
    // Less than a millisecond rounds down to 0 and is cut at once: 0.0005 s gives 0 ms.
    if (ms <= 0) {
        Mix_HaltChannel(ch);
        return;
    }
    Mix_FadeOutChannel(ch, ms);
    // The channel plays on while it fades; it is no longer this voice's.
    channelVoice_[static_cast<size_t>(ch)] = 0;
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void MixerAudioBackend::Pause(Voice voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused) {
        Mix_Pause(ch);
    } else {
        Mix_Resume(ch);
    }
}

}  // namespace platform
