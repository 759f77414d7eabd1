/*
 * Decodes the theme and the effect clips to mono floats at the device's rate, then mixes them
 * whenever SDL asks for sound. The constructor fills the clips while the device is still paused,
 * so the callback first runs on finished buffers. From then on Update, on the game's side, and
 * Mix, on SDL's audio side, share the play position, volume and voice list, and Update changes
 * them only under the device lock. If no device opens, Update returns at once and nothing plays.
 */
#include "Audio.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "shell/SoundEffects.h"

namespace conquest {

namespace {

// The whole file as mono floats; its rate in `rate`. Empty when it cannot be read.
std::vector<float> Decode(const std::string& path, int& rate) {
    // On failure `rate` keeps the caller's value, so the Resample call that follows has nothing to
    // convert.
    std::vector<float> out;
    OggVorbis_File f;
    if (ov_fopen(path.c_str(), &f) != 0) return out;
    const vorbis_info* info = ov_info(&f, -1);
    rate = info ? int(info->rate) : rate;
    const int channels = info ? info->channels : 1;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&f, &pcm, 4096, &section);
        // Zero is the end of the stream and a negative value an error; both stop here and keep
        // what was decoded so far.
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) {
            float s = 0;
            for (int c = 0; c < channels; ++c) s += pcm[c][i];
            // The average of the channels, not their sum, so a stereo file stays as loud as a mono
            // one.
            out.push_back(s / float(channels));
        }
    }
    ov_clear(&f);
    return out;
}

// Linear resampling to the device's rate: the files are made at one rate, so this rarely runs.
std::vector<float> Resample(const std::vector<float>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    std::vector<float> out(size_t(double(in.size()) * to / from));
    // Each output sample blends the two input samples around its position. From 22050 to 44100,
    // four samples become eight: i = 3 gives x = 1.5, halfway between in[1] and in[2]; i = 7 gives
    // x = 3.5, where j + 1 is clamped and in[3] is used for both.
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = double(i) * from / to;
        const size_t j = size_t(x);
        const float t = float(x - double(j));
        out[i] = in[std::min(j, in.size() - 1)] * (1 - t) + in[std::min(j + 1, in.size() - 1)] * t;
    }
    return out;
}

}  // namespace

DesktopAudio::DesktopAudio(const std::string& dir) {
    int themeRate = rate_;
    // Decoded before the device is opened, because the device is asked for the theme's own rate.
    std::vector<float> theme = Decode(dir + "/theme.ogg", themeRate);
    SDL_AudioSpec want{}, have{};
    want.freq = themeRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &DesktopAudio::Callback;
    want.userdata = this;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // Only the frequency may differ from the request; SDL converts the rest, so Mix can count on
    // mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return;
    rate_ = have.freq;
    theme_.samples = Resample(theme, themeRate, rate_);
    // effects_ has five slots, so SoundEffect::Count must not exceed five. A clip that cannot be
    // read stays empty, and Ready then returns false.
    for (int e = 0; e < int(SoundEffect::Count); ++e) {
        int r = rate_;
        std::vector<float> clip = Decode(dir + "/effect-" + SoundEffectName(SoundEffect(e)) + ".ogg", r);
        effects_[size_t(e)].samples = Resample(clip, r, rate_);
    }
    // SDL opens a device paused; the callback starts here, after the clips are in place.
    SDL_PauseAudioDevice(device_, 0);
}

bool DesktopAudio::Ready() const {
    if (!device_ || theme_.samples.empty()) return false;
    for (const Clip& c : effects_)
        if (c.samples.empty()) return false;
    return true;
}

DesktopAudio::~DesktopAudio() {
    // Closing ends the callback before the buffers it reads are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
}

void DesktopAudio::Update(bool playing, float volume, int plays, uint32_t effects, float effectsVolume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    // A changed count means a new start. Stopping and resuming under the same count goes on from
    // where the loop was.
    if (plays != plays_) themeAt_ = 0;  // Play starts from the beginning
    plays_ = plays;
    playing_ = playing;
    volume_ = volume;
    for (int e = 0; e < int(SoundEffect::Count); ++e)
        if ((effects >> e) & 1u) voices_.push_back({e, 0, effectsVolume});
    SDL_UnlockAudioDevice(device_);
}

void DesktopAudio::Callback(void* self, Uint8* stream, int len) {
    // `len` is in bytes, and a mono frame is one float: 4096 bytes are 1024 frames.
    static_cast<DesktopAudio*>(self)->Mix(reinterpret_cast<float*>(stream), len / int(sizeof(float)));
}

void DesktopAudio::Mix(float* out, int frames) {
    // SDL does not clear the buffer, and the mixing below only adds to it.
    std::fill(out, out + frames, 0.0f);
    const std::vector<float>& theme = theme_.samples;
    if (playing_ && !theme.empty())
        for (int i = 0; i < frames; ++i) {
            out[i] += theme[themeAt_] * volume_;
            if (++themeAt_ >= theme.size()) themeAt_ = 0;  // a seamless loop
        }
    for (Voice& v : voices_) {
        const std::vector<float>& clip = effects_[size_t(v.clip)].samples;
        for (int i = 0; i < frames && v.at < clip.size(); ++i) out[i] += clip[v.at++] * v.volume;
    }
    // Finished voices go after the mixing; one on an empty clip goes in its first callback, having
    // added nothing.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [this](const Voice& v) { return v.at >= effects_[size_t(v.clip)].samples.size(); }),
                  voices_.end());
    // Loop and voices together can pass full scale, so the sum is limited here.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace conquest
