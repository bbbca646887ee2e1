// Opening the window and showing frames in it.
#include "host/desktop/window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "host/desktop/strip.h"
#include "host/desktop/x11_errors.h"
#include "host/desktop/x11_screen.h"
#include "host/icon/icon.h"
#include "runtime/frame.h"
#include "runtime/screen.h"

namespace desktop {
namespace {

// SDL's stand-in drivers draw nowhere. SDL 2.26 falls back to the offscreen one when there is
// no display, and reports success: the program would run unseen, waiting for keys no one can
// give. They are taken only when SDL_VIDEODRIVER names them.
bool is_invisible_driver(std::string_view name) {
  return name == "offscreen" || name == "dummy";
}

bool named_in_driver_setting(std::string_view name) {
  const char* setting = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (setting == nullptr) return false;
  std::string_view list = setting;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    if (item.size() == name.size() && SDL_strncasecmp(item.data(), name.data(), name.size()) == 0) {
      return true;
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// Settings made before SDL starts; the environment can override each under its SDL name.
void set_hints() {
  // A drill is no game: the screen saver and the desktop's compositor keep working, and a full
  // screen stays up when another window takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // An input method shows its own candidate window for the line input.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
}

// The window's icon, the menus' drawing at 64 px.
void set_icon(SDL_Window* window) {
  constexpr int kIconSizePx = 64;
  const std::vector<std::uint8_t> indices = icon::draw(kIconSizePx);
  std::vector<std::uint32_t> pixels(indices.size());
  const auto& palette = rt::palette();
  std::transform(indices.begin(), indices.end(), pixels.begin(),
                 [&](std::uint8_t i) { return palette[i & 15u]; });
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kIconSizePx, kIconSizePx, 32, kIconSizePx * 4, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// The window's title for window managers that read only the legacy title and cannot be given
// the Japanese one.
constexpr char kLegacyTitle[] = "factor-drill";

// How SDL's 32-bit `format` holds 8-bit red, green and blue; false for other layouts.
bool pixel_format_of(const SDL_PixelFormat& format, PixelFormat& out) {
  if (format.BytesPerPixel != 4 || format.Rloss != 0 || format.Gloss != 0 || format.Bloss != 0) {
    return false;
  }
  out = PixelFormat{format.Rshift, format.Gshift, format.Bshift, format.Amask};
  return true;
}

std::string sdl_error() {
  const char* text = SDL_GetError();
  return text != nullptr && *text != '\0' ? text : "no reason given";
}

}  // namespace

std::unique_ptr<Window> Window::open(std::string& error, bool with_strip) {
  set_hints();
  std::unique_ptr<Window> w(new Window());
  w->with_strip_ = with_strip;
  // Installed before SDL's video starts, so that SDL keeps it as the handler it restores when it
  // shuts down: the stray wake-up's error can arrive while SDL closes its X connections.
  ignore_wakeup_to_closed_window();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a window: SDL could not start its video (" + sdl_error() + ")";
    return nullptr;
  }
  w->video_started_ = true;
  const char* driver_name = SDL_GetCurrentVideoDriver();
  const std::string driver = driver_name != nullptr ? driver_name : "";
  if (is_invisible_driver(driver) && !named_in_driver_setting(driver)) {
    error = "cannot open a window: no display found (SDL fell back to its \"" + driver +
            "\" driver, which shows nothing); check DISPLAY or WAYLAND_DISPLAY";
    return nullptr;
  }

#ifdef _WIN32
  // A change of the monitor's scale, or a move to a monitor of another, reaches the window as a
  // system message, WM_DPICHANGED.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif

  // On X11 the window's pixels go to the display through shared memory, not through an OpenGL
  // texture: under Xvfb that starts in a third of the time with a seventh of the memory, and a
  // 640 x 500 picture needs no graphics card (bench/README.md). Elsewhere SDL's choice stands.
  if (driver == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The X server's own key events tell a second press of a key typed at once from
    // auto-repeat, which SDL alone cannot (KeyFeed).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }

  constexpr Uint32 kFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  w->window_ =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                       rt::kWidthPx, rt::kHeightPx, kFlags);
  if (w->window_ == nullptr) {
    error = "cannot open a window: " + sdl_error() + " (video driver " + driver + ")";
    return nullptr;
  }
  x11_set_legacy_title(w->window_, kTitle, kLegacyTitle);
  set_icon(w->window_);
  SDL_SetWindowMinimumSize(w->window_, rt::kWidthPx / 4, rt::kHeightPx / 4);
  // The largest whole scale that fits the usable screen, or smaller than the picture on a small
  // screen, centred on it.
  w->dpi_ = w->monitor_dpi();
  if (rt::Rect usable; w->usable_area(usable)) {
    // With the strip, the picture's share of the height, and then the strip at its scale.
    const rt::Rect size =
        with_strip
            ? window_size_with_strip(window_size_to_fit(
                  usable.w_px, usable.h_px * rt::kHeightPx / (rt::kHeightPx + kStripHeightPx), 0, 0,
                  w->dpi_))
            : window_size_to_fit(usable.w_px, usable.h_px, 0, 0, w->dpi_);
    SDL_SetWindowSize(w->window_, size.w_px, size.h_px);
    SDL_SetWindowPosition(w->window_, usable.x_px + (usable.w_px - size.w_px) / 2,
                          usable.y_px + (usable.h_px - size.h_px) / 2);
  }
  x11_watch_screen(w->window_);
  SDL_ShowWindow(w->window_);
  // The frame that the desktop puts around the window is known once it is shown and SDL has
  // read the window manager's word on it; a window whose frame would not fit goes down a scale
  // (2x on a 1280 x 1024 screen is too tall with a title bar) or shrinks (on 640 x 480), and
  // moves so that its title bar is on the screen. Events read here wait in SDL's queue for the
  // drill's first wait.
  SDL_PumpEvents();
  w->fit_to_screen();
  SDL_AddEventWatch(&Window::on_event, w.get());
  w->watching_ = true;
  // From here on the watch follows the window system's word on the window's size.
  x11_window_size(w->window_, w->real_w_, w->real_h_);
  if (SDL_GetWindowSurface(w->window_) == nullptr) {
    error = "cannot draw in the window: " + sdl_error() + " (video driver " + driver + ")";
    return nullptr;
  }
  return w;
}

Window::~Window() {
  if (watching_) SDL_DelEventWatch(&Window::on_event, this);
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool Window::usable_area(rt::Rect& area) const {
  // SDL 2.26 keeps the screen's size from its start; with one screen the X server is asked.
  if (SDL_GetNumVideoDisplays() <= 1 && x11_usable_area(window_, area)) return true;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 &&
      SDL_GetDisplayBounds(display, &bounds) != 0) {
    return false;
  }
  area = rt::Rect{bounds.x, bounds.y, bounds.w, bounds.h};
  return area.w_px > 0 && area.h_px > 0;
}

int Window::monitor_dpi() const {
#ifdef _WIN32
  // Windows leaves the window's size to a program that states per-monitor awareness (its
  // manifest does), and gives each monitor's scale as its dots an inch.
  const int display = window_ != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  if (float dpi = 0; SDL_GetDisplayDPI(display, nullptr, &dpi, nullptr) == 0 && dpi >= 1) {
    return static_cast<int>(std::lround(dpi));
  }
#endif
  // Elsewhere the picture's pixels are the screen's: a desktop that scales does so itself.
  return 96;
}

void Window::handle_system_event(const SDL_SysWMmsg* message) {
#ifdef _WIN32
  // After SDL's own handling of the message, which keeps the window's inside as it was.
  if (message != nullptr && message->subsystem == SDL_SYSWM_WINDOWS &&
      message->msg.win.msg == WM_DPICHANGED) {
    const int dpi = HIWORD(message->msg.win.wParam);
    if (dpi != dpi_) fit_to_monitor(dpi);
  }
#else
  (void)message;
#endif
}

bool Window::screen_area(rt::Rect& area) const {
  if (x11_screen_area(window_, area)) return true;
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) {
    return false;
  }
  area = rt::Rect{bounds.x, bounds.y, bounds.w, bounds.h};
  return !area.empty();
}

void Window::fit_to_screen() {
  fit(false);
}

void Window::fit_to_monitor(int dpi) {
  dpi_ = dpi;
  fit(true);
}

void Window::fit(bool resize_for_monitor) {
  if (full_by_hand_) {
    rt::Rect screen;
    if (!screen_area(screen)) return;
    SDL_SetWindowPosition(window_, screen.x_px, screen.y_px);
    SDL_SetWindowSize(window_, screen.w_px, screen.h_px);
    return;
  }
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
  rt::Rect usable;
  if (!usable_area(usable)) return;
  Borders borders;
  if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom,
                               &borders.right) != 0) {
    borders = Borders{};
  }
  rt::Rect now;
  SDL_GetWindowPosition(window_, &now.x_px, &now.y_px);
  SDL_GetWindowSize(window_, &now.w_px, &now.h_px);
  rt::Rect wanted = now;
  if (resize_for_monitor) {
    // The size the window would open at on this monitor, about the same middle.
    // (With the strip: the picture's share of the height, and the strip at its scale.)
    const int usable_h =
        with_strip_ ? usable.h_px * rt::kHeightPx / (rt::kHeightPx + kStripHeightPx) : usable.h_px;
    rt::Rect size = window_size_to_fit(usable.w_px, usable_h, borders.left + borders.right,
                                       borders.top + borders.bottom, dpi_);
    if (with_strip_) size = window_size_with_strip(size);
    wanted = rt::Rect{now.x_px + (now.w_px - size.w_px) / 2, now.y_px + (now.h_px - size.h_px) / 2,
                      size.w_px, size.h_px};
  }
  const rt::Rect target = fit_on_screen(wanted, borders, usable, dpi_);
  if (target.w_px != now.w_px || target.h_px != now.h_px) {
    SDL_SetWindowSize(window_, target.w_px, target.h_px);
  }
  if (target.x_px != now.x_px || target.y_px != now.y_px) {
    SDL_SetWindowPosition(window_, target.x_px, target.y_px);
  }
}

int SDLCALL Window::on_event(void* window, SDL_Event* event) {
  auto* self = static_cast<Window*>(window);
  // SDL 2.26 on X11 sends no event of its own when xrandr changes the screen's size (neither a
  // display event nor a window event): the X server's notice comes as a system event.
  bool changed = false;
  if (event->type == SDL_DISPLAYEVENT) {
    changed = true;
  } else if (event->type == SDL_WINDOWEVENT) {
    changed = event->window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED;
  } else if (event->type == SDL_SYSWMEVENT) {
    changed = x11_is_screen_change(event->syswm.msg);
    if (int w = 0, h = 0; x11_is_window_resize(event->syswm.msg, self->window_, w, h) &&
                          (w != self->real_w_ || h != self->real_h_)) {
      self->real_w_ = w;
      self->real_h_ = h;
      self->size_changed_ = true;
    }
  }
  if (changed && !self->fitting_) {
    self->fitting_ = true;
    self->fit_to_screen();
    self->fitting_ = false;
  }
  return 0;
}

bool Window::take_size_change() {
  return std::exchange(size_changed_, false);
}

void Window::output_size(int sdl_w, int sdl_h, int& w, int& h) const {
  w = real_w_ > 0 ? std::min(sdl_w, real_w_) : sdl_w;
  h = real_h_ > 0 ? std::min(sdl_h, real_h_) : sdl_h;
}

void Window::present(const std::uint8_t* picture, const rt::Rect* changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  // SDL 2.26 takes a full screen that nobody made for made: its surface is then the screen's
  // size in a window that kept its own. The picture goes where the window shows it.
  int out_w = 0;
  int out_h = 0;
  output_size(surface->w, surface->h, out_w, out_h);
  const bool whole =
      changed == nullptr || surface != drawn_surface_ || out_w != drawn_w_ || out_h != drawn_h_;
  // Of a changed region, only what differs from the picture the window shows is drawn and sent
  // to the display: a new board clears the screen, yet its title and most of the black stay.
  const std::vector<rt::Rect> parts =
      whole ? std::vector<rt::Rect>{rt::Rect{0, 0, rt::kWidthPx, rt::kHeightPx}}
            : changed_parts(shown_.data(), picture, *changed);
  if (parts.empty()) return;
  // Until this frame is in the window, the next one draws everything.
  drawn_surface_ = nullptr;
  std::vector<SDL_Rect> areas;
  areas.reserve(parts.size());
  const auto add_area = [&](const rt::Rect& written) {
    if (written.w_px > 0 && written.h_px > 0)
      areas.push_back({written.x_px, written.y_px, written.w_px, written.h_px});
  };
  // With the strip the picture is drawn in the rows that the layout leaves it, as an output of
  // its own, and, when drawn whole, the rows around them are black and the strip is drawn anew.
  const StripLayout layout =
      with_strip_ ? layout_with_strip(out_w, out_h) : StripLayout{{0, 0, out_w, out_h}, {}, {}};
  const auto draw_into = [&](std::uint32_t* pixels, int pitch_px, PixelFormat format) {
    const int top = std::clamp(layout.area.y_px, 0, out_h);
    const int rows = std::clamp(layout.area.h_px, 0, out_h - top);
    for (const rt::Rect& part : parts) {
      rt::Rect written = draw_picture(picture, rt::palette(), format, pixels + top * pitch_px,
                                      pitch_px, out_w, rows, part, whole);
      written.y_px += top;
      add_area(written);
    }
    if (!with_strip_ || !whole) return;
    for (int y = 0; y < out_h; ++y) {
      if (y >= top && y < top + rows) continue;
      std::fill_n(pixels + y * pitch_px, out_w, format.fixed_bits);
    }
    draw_strip_pixels(strip_.empty() ? nullptr : strip_.data(), rt::palette(), format, pixels,
                      pitch_px, out_w, out_h, layout.strip);
    add_area(rt::Rect{0, 0, out_w, out_h});
  };
  if (PixelFormat format; pixel_format_of(*surface->format, format)) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    draw_into(static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, format);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    // A display with another depth: draw in 32 bits and let SDL convert.
    if (staging_ == nullptr || staging_->w != surface->w || staging_->h != surface->h) {
      if (staging_ != nullptr) SDL_FreeSurface(staging_);
      staging_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
      if (staging_ == nullptr) return;
    }
    draw_into(static_cast<std::uint32_t*>(staging_->pixels), staging_->pitch / 4, PixelFormat{});
    for (SDL_Rect& area : areas) SDL_BlitSurface(staging_, &area, surface, &area);
  }
  // The window now shows the picture: wholly, or where it differed.
  constexpr std::size_t kPictureSize = static_cast<std::size_t>(rt::kWidthPx) * rt::kHeightPx;
  if (whole) {
    shown_.assign(picture, picture + kPictureSize);
  } else {
    for (const rt::Rect& part : parts) {
      for (int y = part.y_px; y < part.y_px + part.h_px; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * rt::kWidthPx + part.x_px;
        std::memcpy(shown_.data() + at, picture + at, static_cast<std::size_t>(part.w_px));
      }
    }
  }
  drawn_surface_ = surface;
  drawn_w_ = out_w;
  drawn_h_ = out_h;
  if (areas.empty()) return;
  SDL_UpdateWindowSurfaceRects(window_, areas.data(), static_cast<int>(areas.size()));
}

void Window::present_strip(std::vector<std::uint8_t> strip) {
  if (!with_strip_ || strip == strip_) return;
  strip_ = std::move(strip);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // Until a picture has been drawn into this surface, the strip comes with it.
  if (surface == nullptr || surface != drawn_surface_) return;
  int out_w = 0;
  int out_h = 0;
  output_size(surface->w, surface->h, out_w, out_h);
  const StripLayout layout = layout_with_strip(out_w, out_h);
  rt::Rect written;
  if (PixelFormat format; pixel_format_of(*surface->format, format)) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    written = draw_strip_pixels(strip_.data(), rt::palette(), format,
                                static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4,
                                out_w, out_h, layout.strip);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else if (staging_ != nullptr && staging_->w == surface->w && staging_->h == surface->h) {
    written = draw_strip_pixels(strip_.data(), rt::palette(), PixelFormat{},
                                static_cast<std::uint32_t*>(staging_->pixels), staging_->pitch / 4,
                                out_w, out_h, layout.strip);
    SDL_Rect area{written.x_px, written.y_px, written.w_px, written.h_px};
    SDL_BlitSurface(staging_, &area, surface, &area);
  }
  if (written.empty()) return;
  const SDL_Rect area{written.x_px, written.y_px, written.w_px, written.h_px};
  SDL_UpdateWindowSurfaceRects(window_, &area, 1);
}

void Window::toggle_fullscreen() {
  if (full_by_hand_) {
    full_by_hand_ = false;
    SDL_SetWindowSize(window_, windowed_.w_px, windowed_.h_px);
    SDL_SetWindowPosition(window_, windowed_.x_px, windowed_.y_px);
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full && !x11_has_fullscreen_manager(window_)) {
    // No window manager would make the window full screen (a kiosk's bare X session): the window
    // takes the whole screen itself, which a window nobody manages may.
    rt::Rect screen;
    if (!screen_area(screen)) return;
    SDL_GetWindowPosition(window_, &windowed_.x_px, &windowed_.y_px);
    SDL_GetWindowSize(window_, &windowed_.w_px, &windowed_.h_px);
    full_by_hand_ = true;
    SDL_SetWindowPosition(window_, screen.x_px, screen.y_px);
    SDL_SetWindowSize(window_, screen.w_px, screen.h_px);
    SDL_RaiseWindow(window_);
    return;
  }
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int Window::refresh_interval_ms() const {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 16;
  return std::max(1, 1000 / mode.refresh_rate);
}

void Window::set_title(const std::string& title_utf8) {
  SDL_SetWindowTitle(window_, title_utf8.c_str());
  x11_set_legacy_title(window_, title_utf8.c_str(), kLegacyTitle);
}

void Window::set_typing_cell(int col, int row) {
  int sdl_w = 0;
  int sdl_h = 0;
  SDL_GetWindowSize(window_, &sdl_w, &sdl_h);
  int w = 0;
  int h = 0;
  output_size(sdl_w, sdl_h, w, h);
  const rt::Rect place = with_strip_ ? layout_with_strip(w, h).picture : picture_rect(w, h);
  if (place.w_px == 0) return;
  const int x0 = place.x_px + col * rt::kCellWidthPx * place.w_px / rt::kWidthPx;
  const int y0 = place.y_px + row * rt::kCellHeightPx * place.h_px / rt::kHeightPx;
  const int x1 = place.x_px + (col + 1) * rt::kCellWidthPx * place.w_px / rt::kWidthPx;
  const int y1 = place.y_px + (row + 1) * rt::kCellHeightPx * place.h_px / rt::kHeightPx;
  SDL_Rect cell{x0, y0, x1 - x0, y1 - y0};
  SDL_SetTextInputRect(&cell);
}

void Window::show_error(std::string_view text_utf8) {
  if (full_by_hand_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
    toggle_fullscreen();
  }
  const std::string text(text_utf8);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), window_);
}

}  // namespace desktop
