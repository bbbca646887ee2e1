// The least a WebAssembly page does to show a picture: one 640 x 500 frame put on a canvas. The
// baseline that bench/web/site_size.sh builds with the web page's own flags to weigh the site
// against.
#include <emscripten.h>

#include <cstdint>
#include <vector>

// clang-format off
EM_JS(void, put_frame, (const void* rgba, int width_px, int height_px), {
  const image = new ImageData(
      new Uint8ClampedArray(HEAPU8.buffer, rgba, width_px * height_px * 4), width_px, height_px);
  document.getElementById('screen').getContext('2d').putImageData(image, 0, 0);
});
// clang-format on

int main() {
  constexpr int kWidth = 640;
  constexpr int kHeight = 500;
  std::vector<std::uint32_t> rgba(kWidth * kHeight, 0xFF000000u);
  // A white bar, so that the frame is seen to arrive.
  for (int y = 100; y < 116; ++y) {
    for (int x = 100; x < 300; ++x) rgba[y * kWidth + x] = 0xFFFFFFFFu;
  }
  put_frame(rgba.data(), kWidth, kHeight);
}
