// The screen's size, its changes and the legacy title, straight from the X server.
#include "host/desktop/x11_screen.h"

#include <SDL_syswm.h>

#ifdef FACTOR_DRILL_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace desktop {
namespace {

Display* display_of(SDL_Window* window, ::Window* xwindow = nullptr) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  if (xwindow != nullptr) *xwindow = info.info.x11.window;
  return info.info.x11.display;
}

// The first `count` CARDINALs of a root window property; false when it is missing or shorter.
bool root_cardinals(Display* display, const char* name, long offset, long count, long* out) {
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, DefaultRootWindow(display), property, offset, count, False,
                         XA_CARDINAL, &type, &format, &items, &left, &data);
  const bool ok = status == Success && type == XA_CARDINAL && format == 32 &&
                  items >= static_cast<unsigned long>(count) && data != nullptr;
  if (ok) {
    // Xlib hands 32-bit items as longs.
    const long* values = reinterpret_cast<const long*>(data);
    std::copy(values, values + count, out);
  }
  if (data != nullptr) XFree(data);
  return ok;
}

bool x_error_seen = false;

int note_x_error(Display*, XErrorEvent*) {
  x_error_seen = true;
  return 0;
}

// The window that property `name` of window `of` names, or None; a window `of` that is gone
// gives None, its X error caught here rather than ending the program.
::Window window_property(Display* display, ::Window of, const char* name) {
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return None;
  XSync(display, False);
  x_error_seen = false;
  const XErrorHandler previous = XSetErrorHandler(note_x_error);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &left, &data);
  XSync(display, False);
  XSetErrorHandler(previous);
  ::Window named = None;
  if (!x_error_seen && status == Success && type == XA_WINDOW && format == 32 && items == 1 &&
      data != nullptr) {
    named = static_cast<::Window>(*reinterpret_cast<const long*>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

}  // namespace

bool x11_window_size(SDL_Window* window, int& w, int& h) {
  ::Window xwindow = None;
  Display* display = display_of(window, &xwindow);
  if (display == nullptr) return false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, xwindow, &attributes) == 0) return false;
  w = attributes.width;
  h = attributes.height;
  return true;
}

bool x11_is_window_resize(const SDL_SysWMmsg* message, SDL_Window* window, int& w, int& h) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != ConfigureNotify) return false;
  ::Window xwindow = None;
  if (display_of(window, &xwindow) == nullptr || event.xconfigure.window != xwindow) return false;
  w = event.xconfigure.width;
  h = event.xconfigure.height;
  return true;
}

bool x11_has_fullscreen_manager(SDL_Window* window) {
  Display* display = display_of(window);
  if (display == nullptr) return true;
  // A running window manager names a window of its own on the root window, and that window
  // names itself; a name left behind by one that has ended names nothing.
  const ::Window check =
      window_property(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
  if (check == None || window_property(display, check, "_NET_SUPPORTING_WM_CHECK") != check) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (supported == None || fullscreen == None) return false;
  bool found = false;
  for (long offset = 0;; offset += 64) {
    data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, offset, 64, False,
                           XA_ATOM, &type, &format, &items, &left, &data) != Success ||
        type != XA_ATOM || format != 32 || data == nullptr) {
      if (data != nullptr) XFree(data);
      break;
    }
    const long* atoms = reinterpret_cast<const long*>(data);
    found = std::find(atoms, atoms + items, static_cast<long>(fullscreen)) != atoms + items;
    XFree(data);
    if (found || left == 0) break;
  }
  return found;
}

bool x11_screen_area(SDL_Window* window, rt::Rect& area) {
  Display* display = display_of(window);
  if (display == nullptr) return false;
  ::Window root = None;
  int x = 0, y = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  if (XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &w, &h, &border, &depth) ==
      0) {
    return false;
  }
  area = rt::Rect{0, 0, static_cast<int>(w), static_cast<int>(h)};
  return true;
}

bool x11_usable_area(SDL_Window* window, rt::Rect& area) {
  rt::Rect screen;
  if (!x11_screen_area(window, screen)) return false;
  Display* display = display_of(window);
  long desktop = 0;
  if (!root_cardinals(display, "_NET_CURRENT_DESKTOP", 0, 1, &desktop)) desktop = 0;
  long work[4] = {};
  if (desktop >= 0 && desktop < 64 &&
      root_cardinals(display, "_NET_WORKAREA", desktop * 4, 4, work)) {
    // The window manager may not have caught up with a change of the screen's size yet: only
    // the part of its work area that is still on the screen counts.
    const long x0 = std::clamp<long>(work[0], 0, screen.w_px);
    const long y0 = std::clamp<long>(work[1], 0, screen.h_px);
    const long x1 = std::clamp<long>(work[0] + work[2], x0, screen.w_px);
    const long y1 = std::clamp<long>(work[1] + work[3], y0, screen.h_px);
    if (x1 > x0 && y1 > y0) {
      screen = rt::Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0)};
    }
  }
  area = screen;
  return true;
}

void x11_watch_screen(SDL_Window* window) {
  Display* display = display_of(window);
  if (display == nullptr) return;
  const ::Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, root, &attributes) == 0) return;
  // The root window's own ConfigureNotify is a change of the screen's size; its property changes
  // include the work area's. Both happen only when the desktop changes, never on a timer.
  XSelectInput(display, root,
               attributes.your_event_mask | StructureNotifyMask | PropertyChangeMask);
  XFlush(display);
}

bool x11_is_screen_change(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  Display* display = event.xany.display;
  if (display == nullptr) return false;
  const bool on_root = event.xany.window == DefaultRootWindow(display);
  if (event.type == ConfigureNotify) return on_root;
  if (event.type != PropertyNotify) return false;
  static const Atom work_area = XInternAtom(display, "_NET_WORKAREA", False);
  static const Atom frame_extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  // The window manager may state the window's frame only after SDL has stopped waiting for it
  // (on a loaded machine): a frame that arrives late can push the title bar off the screen.
  return on_root ? event.xproperty.atom == work_area : event.xproperty.atom == frame_extents;
}

void x11_set_legacy_title(SDL_Window* window, const char* title_utf8, const char* fallback_ascii) {
  ::Window xwindow = None;
  Display* display = display_of(window, &xwindow);
  if (display == nullptr) return;
  // Xutf8TextListToTextProperty reads UTF-8 whatever the locale; the standard style gives STRING
  // where Latin-1 holds the text and COMPOUND_TEXT, which names its character sets, elsewhere.
  // A positive result counts characters it could not convert.
  char* list[] = {const_cast<char*>(title_utf8)};
  XTextProperty text{};
  int status = Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &text);
  if (status != Success) {
    if (status > 0 && text.value != nullptr) XFree(text.value);
    text = XTextProperty{};
    char* fallback[] = {const_cast<char*>(fallback_ascii)};
    if (XStringListToTextProperty(fallback, 1, &text) == 0) return;
  }
  XSetWMName(display, xwindow, &text);
  XFree(text.value);
  XFlush(display);
}

}  // namespace desktop

#else

namespace desktop {

bool x11_screen_area(SDL_Window*, rt::Rect&) {
  return false;
}
bool x11_usable_area(SDL_Window*, rt::Rect&) {
  return false;
}
bool x11_window_size(SDL_Window*, int&, int&) {
  return false;
}
bool x11_is_window_resize(const SDL_SysWMmsg*, SDL_Window*, int&, int&) {
  return false;
}
bool x11_has_fullscreen_manager(SDL_Window*) {
  return true;
}
void x11_watch_screen(SDL_Window*) {}
bool x11_is_screen_change(const SDL_SysWMmsg*) {
  return false;
}
void x11_set_legacy_title(SDL_Window*, const char*, const char*) {}

}  // namespace desktop

#endif
