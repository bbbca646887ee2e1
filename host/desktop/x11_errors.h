// A guard against one harmless X error that SDL 2.26 can cause as the program ends.
#pragma once

namespace desktop {

// While the program waits, SDL wakes its own event wait by sending a message to the window from
// a second connection to the X server. When the event that ended the wait also ends the
// program (the close button, "1" at the end prompt), the window can be gone before the server
// takes that message, and the server's BadWindow reply would make Xlib end the process with
// exit code 1. This ignores exactly that error and hands every other one to the handler before
// it. Called before SDL's video starts, so that SDL hands errors on to it and puts it back when
// it shuts down. Does nothing where the program is not built for X11, which then leaves out the
// X11 code altogether.
#ifdef FACTOR_DRILL_X11
void ignore_wakeup_to_closed_window();
#else
inline void ignore_wakeup_to_closed_window() {}
#endif

}  // namespace desktop
