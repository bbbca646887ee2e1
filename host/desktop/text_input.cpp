// Switches SDL's text input on for the line input and off for key polls, where that keeps an
// input method out of the key polls.
#include "host/desktop/text_input.h"

#include <SDL.h>

namespace desktop {

void use_text_input_for(KeyMode mode) {
#ifdef _WIN32
  const bool wanted = mode == KeyMode::line;
  if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
#else
  (void)mode;
#endif
}

}  // namespace desktop
