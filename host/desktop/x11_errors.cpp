// The X error handler that lets SDL's last wake-up message go astray.
#include "host/desktop/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace desktop {
namespace {

XErrorHandler previous_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void ignore_wakeup_to_closed_window() {
  if (previous_handler == nullptr) previous_handler = XSetErrorHandler(on_x_error);
}

}  // namespace desktop
