// The beep through SDL's audio. SDL's audio is started for a beep and shut down once it has
// played, so that a program waiting for a key keeps no sound thread (and no device watch) awake;
// with no audio device at all the program stays silent and says nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace desktop {

class Sound {
 public:
  Sound() = default;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  ~Sound();

  // Silences every beep (the --mute option): SDL's audio is never started.
  void mute() { muted_ = true; }

  // Starts a beep, starting SDL's audio if it is not running; nothing happens without a device.
  void beep(std::uint64_t now_ms);
  // Closes the device and shuts SDL's audio down once the last beep has played out.
  void update(std::uint64_t now_ms);
  // When update() next has something to do, or 0 when it has nothing.
  std::uint64_t deadline_ms() const { return device_ != 0 ? close_at_ms_ : 0; }

 private:
  bool open();
  // Closes the device and shuts down SDL's audio.
  void close();

  bool muted_ = false;

  bool unavailable_ = false;  // opening failed once: no sound for the rest of the run
  bool subsystem_ = false;    // SDL's audio part is initialised
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> tone_;
  std::uint64_t close_at_ms_ = 0;
};

}  // namespace desktop
