// The beep through SDL's audio. The device is opened for a beep and closed once it has played,
// so that a program waiting for a key keeps no sound thread busy; with no audio device at all
// the program stays silent and says nothing.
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

  // Starts a beep, opening SDL's audio the first time; nothing happens without a device.
  void beep(std::uint64_t now_ms);
  // Closes the device once the last beep has played out.
  void update(std::uint64_t now_ms);
  // When update() next has something to do, or 0 when it has nothing.
  std::uint64_t deadline_ms() const { return device_ != 0 ? close_at_ms_ : 0; }

 private:
  bool open();

  bool unavailable_ = false;  // opening failed once: no sound for the rest of the run
  bool subsystem_ = false;    // SDL's audio part is initialised
  SDL_AudioDeviceID device_ = 0;
  std::vector<std::int16_t> tone_;
  std::uint64_t close_at_ms_ = 0;
};

}  // namespace desktop
