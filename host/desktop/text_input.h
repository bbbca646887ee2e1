// SDL's text input, and with it the input method, switched with the kind of wait.
#pragma once

#include "host/desktop/keyboard.h"

namespace desktop {

// Where SDL hands typing to the input method (Windows, whose Japanese input method is on by
// default), text input is off for a key poll, so that the menu's digits and the prompts' keys
// reach the drill as key presses and are not held in a composition, and on for the line input,
// where the input method's full-width digits count. Elsewhere SDL's text input stays on. Only a
// change of state reaches SDL.
void use_text_input_for(KeyMode mode);

}  // namespace desktop
