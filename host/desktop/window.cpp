// Opening the window and showing frames in it.
#include "host/desktop/window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/desktop/icon.h"
#include "host/desktop/view.h"
#include "runtime/frame.h"
#include "runtime/screen.h"

namespace desktop {
namespace {

// SDL's stand-in drivers draw nowhere. SDL 2.26 falls back to the offscreen one when there is
// no display, and reports success: the program would run unseen, waiting for keys no one can
// give. They are taken only when SDL_VIDEODRIVER names them.
bool is_invisible_driver(std::string_view name) { return name == "offscreen" || name == "dummy"; }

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

// Settings made before SDL starts. Each can still be overridden from the environment under its
// SDL name, which is how the renderers were compared (bench/README.md).
void set_hints() {
  // SDL's software renderer over the window system's own framebuffer: under Xvfb it starts in
  // a third of the time of the OpenGL path and needs an eighth of the memory, and a 640 x 500
  // picture needs no graphics card.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A drill is no game: the screen saver and the desktop's compositor keep working, and a full
  // screen stays up when another window takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // An input method shows its own candidate window for the line input.
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
}

void set_icon(SDL_Window* window) {
  const std::vector<std::uint8_t> indices = icon_indices();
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

std::string sdl_error() {
  const char* text = SDL_GetError();
  return text != nullptr && *text != '\0' ? text : "no reason given";
}

}  // namespace

std::unique_ptr<Window> Window::open(std::string& error) {
  set_hints();
  std::unique_ptr<Window> w(new Window());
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

  SDL_Rect usable{0, 0, rt::kWidthPx, rt::kHeightPx};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int scale = whole_scale_to_fit(usable.w, usable.h);
  w->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                SDL_WINDOWPOS_CENTERED_DISPLAY(0), rt::kWidthPx * scale,
                                rt::kHeightPx * scale,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (w->window_ == nullptr) {
    error = "cannot open a window: " + sdl_error() + " (video driver " + driver + ")";
    return nullptr;
  }
  set_icon(w->window_);
  SDL_SetWindowMinimumSize(w->window_, rt::kWidthPx / 4, rt::kHeightPx / 4);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  if (w->renderer_ == nullptr) {
    error = "cannot draw in the window: " + sdl_error() + " (video driver " + driver + ")";
    return nullptr;
  }
  if (!w->recreate_texture()) {
    error = "cannot draw in the window: " + sdl_error();
    return nullptr;
  }
  SDL_ShowWindow(w->window_);
  // The frame that the desktop puts around the window is known once it is shown; a window
  // whose frame would not fit goes down a scale (2x on a 1280 x 1024 screen is 1 pixel too tall
  // with a title bar).
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(w->window_, &top, &left, &bottom, &right) == 0) {
    const int framed = whole_scale_to_fit(usable.w, usable.h, left + right, top + bottom);
    if (framed < scale) {
      scale = framed;
      SDL_SetWindowSize(w->window_, rt::kWidthPx * scale, rt::kHeightPx * scale);
      SDL_SetWindowPosition(w->window_, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                            SDL_WINDOWPOS_CENTERED_DISPLAY(0));
    }
  }
  return w;
}

Window::~Window() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

bool Window::recreate_texture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               rt::kWidthPx, rt::kHeightPx);
  if (texture_ == nullptr) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  return true;
}

void Window::present(const std::vector<std::uint32_t>& frame) {
  if (texture_ == nullptr || frame.size() < std::size_t{rt::kWidthPx} * rt::kHeightPx) return;
  SDL_UpdateTexture(texture_, nullptr, frame.data(), rt::kWidthPx * 4);
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const Rect place = picture_rect(out_w, out_h);
  const SDL_Rect target{place.x, place.y, place.w, place.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void Window::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int Window::refresh_interval_ms() const {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 16;
  return std::max(1, 1000 / mode.refresh_rate);
}

void Window::show_error(std::string_view text_utf8) {
  const std::string text(text_utf8);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), window_);
}

}  // namespace desktop
