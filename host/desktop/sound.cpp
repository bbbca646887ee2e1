// The beep's device: SDL audio started on its own, so that a missing or broken sound system
// only takes the sound away and never the window.
#include "host/desktop/sound.h"

#include "host/desktop/tone.h"
#include "runtime/tone.h"

namespace desktop {
namespace {

constexpr int kWantedRateHz = 48000;
constexpr Uint16 kBufferSamples = 1024;
// How long the device stays open after a beep is queued: the tone, the device's own buffers
// (about 20 ms at 48 kHz each) and some slack.
constexpr std::uint64_t kOpenAfterBeepMs = rt::kToneDurationMs + 400;

}  // namespace

Sound::~Sound() {
  close();
}

void Sound::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  // A running audio subsystem keeps threads of its own even with no device open: ALSA's watch
  // for plugged-in devices wakes 13 times a second. It is started again for the next beep.
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

bool Sound::open() {
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
  }
  // A sound system that lists no output at all (ALSA on a machine without a sound card) would
  // print its complaints on opening; a count it cannot tell (-1) is worth the try.
  if (SDL_GetNumAudioDevices(0) == 0) {
    close();
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    close();
    return false;
  }
  tone_ = tone_samples(obtained.freq);
  return true;
}

void Sound::beep(std::uint64_t now_ms) {
  if (unavailable_ || muted_) return;
  if (device_ == 0 && !open()) {
    unavailable_ = true;
    return;
  }
  SDL_QueueAudio(device_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(tone_[0])));
  SDL_PauseAudioDevice(device_, 0);
  close_at_ms_ = now_ms + kOpenAfterBeepMs;
}

void Sound::update(std::uint64_t now_ms) {
  if (device_ == 0 || now_ms < close_at_ms_) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) {
    close_at_ms_ = now_ms + rt::kToneDurationMs;
    return;
  }
  close();
}

}  // namespace desktop
