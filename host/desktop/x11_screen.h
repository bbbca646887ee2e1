// What the window asks of the X server itself, where SDL 2.26 has no answer or a wrong one: the
// screen's size now, its changes at run time, the window's real size, whether a window manager
// can make it full screen, and a legacy window title every client can read.
#pragma once

#include <SDL.h>

#include "host/desktop/view.h"

namespace desktop {

// Where windows may go on the screen of `window` as the X server and the window manager say now:
// the screen's current size (SDL keeps the size it found at start, even after an xrandr
// change), less the panels that _NET_WORKAREA leaves out. False where the window is not on X11.
bool x11_usable_area(SDL_Window* window, rt::Rect& area);

// The whole screen of `window` as the X server has it now, panels and all; false where the
// window is not on X11.
bool x11_screen_area(SDL_Window* window, rt::Rect& area);

// Asks the X server to report changes of the screen's size and of the work area; they arrive as
// system events (SDL_SYSWMEVENT, which must be enabled).
void x11_watch_screen(SDL_Window* window);

// Whether a system event says that the screen's size, the work area or the window's frame
// changed.
bool x11_is_screen_change(const SDL_SysWMmsg* message);

// The size of the window's inside as the X server has it now; false where the window is not on
// X11.
bool x11_window_size(SDL_Window* window, int& w, int& h);

// Whether a system event says that the X server gave `window` another size, and that size.
bool x11_is_window_resize(const SDL_SysWMmsg* message, SDL_Window* window, int& w, int& h);

// Whether a window manager that makes windows full screen runs (it names itself on the root
// window and lists _NET_WM_STATE_FULLSCREEN among what it supports). True where the window is
// not on X11, whose desktops all do.
bool x11_has_fullscreen_manager(SDL_Window* window);

// Sets the legacy title WM_NAME as text that a client in any locale decodes correctly: the
// UTF-8 title converted to COMPOUND_TEXT (or STRING), or `fallback_ascii` where it cannot be.
// SDL labels the UTF-8 bytes as the locale's own encoding, so that outside UTF-8 locales window
// managers that read WM_NAME show garbage.
void x11_set_legacy_title(SDL_Window* window, const char* title_utf8, const char* fallback_ascii);

}  // namespace desktop
