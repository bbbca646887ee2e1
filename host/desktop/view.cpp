// The window's scale, the picture's place in it, and drawing the picture there.
#include "host/desktop/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "runtime/screen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace desktop {
namespace {

constexpr int kW = rt::kWidthPx;
constexpr int kH = rt::kHeightPx;
// The window's content, which the window's size and the layout are chosen for: the picture. A
// strip under the picture adds its rows to kContentH; picture_rect() takes the picture's part of
// content_rect().
constexpr int kContentW = kW;
constexpr int kContentH = kH;
// The pixels an inch of a monitor at 100 %, where the picture's own size is its size.
constexpr int kBaseDpi = 96;
// A window is never made smaller than this by the program.
constexpr int kMinWindowW = kW / 4;
constexpr int kMinWindowH = kH / 4;

// A 0xRRGGBB colour as a pixel of `format`.
std::uint32_t pack(PixelFormat format, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r << format.r_shift | g << format.g_shift | b << format.b_shift | format.fixed_bits;
}

std::uint32_t pack_rgb(PixelFormat format, std::uint32_t rgb) {
  return pack(format, rgb >> 16 & 0xFFu, rgb >> 8 & 0xFFu, rgb & 0xFFu);
}

// Colours are mixed as light, not as their 8-bit codes: an output pixel that a white stroke on
// black half covers gives half the stroke's light, so a stroke that falls across two output
// pixels looks as heavy as one that falls on one. Linear light is kept in 16 bits; every code comes
// back unchanged from the round trip (to_linear is strictly increasing, and to_code takes the
// nearest code).
struct LightTables {
  std::array<std::uint16_t, 256> to_linear{};
  std::vector<std::uint8_t> to_code = std::vector<std::uint8_t>(65536);
};

const LightTables& light_tables() {
  static const LightTables tables = [] {
    LightTables t;
    for (int c = 0; c < 256; ++c) {
      const double v = c / 255.0;
      const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      t.to_linear[static_cast<std::size_t>(c)] =
          static_cast<std::uint16_t>(std::lround(linear * 65535.0));
    }
    std::size_t code = 0;
    for (std::size_t level = 0; level < t.to_code.size(); ++level) {
      while (code < 255 && 2 * level >= std::size_t{t.to_linear[code]} + t.to_linear[code + 1]) {
        ++code;
      }
      t.to_code[level] = static_cast<std::uint8_t>(code);
    }
    return t;
  }();
  return tables;
}

// How the picture's `n` pixels along one axis cover `out` output pixels. Output pixel d spans
// [d * n, (d + 1) * n) and picture pixel p spans [p * out, (p + 1) * out), both in units of
// 1/out of a picture pixel, so every overlap is a whole number and each output pixel's weights
// add up to exactly n. At 1.536x (500 rows on 768), output row 1 spans 500..1000: 268 of
// picture row 0 (0..768) and 232 of row 1.
struct AxisTaps {
  int stride = 0;  // the most picture pixels one output pixel covers
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> weight;  // `stride` entries an output pixel

  AxisTaps(int n, int out)
      : stride((n + out - 1) / out + 1),
        first(static_cast<std::size_t>(out)),
        count(static_cast<std::size_t>(out)),
        weight(static_cast<std::size_t>(out) * static_cast<std::size_t>(stride)) {
    for (int d = 0; d < out; ++d) {
      const int lo = d * n;
      const int hi = lo + n;
      const int p0 = lo / out;
      const int p1 = (hi - 1) / out;
      first[static_cast<std::size_t>(d)] = p0;
      count[static_cast<std::size_t>(d)] = p1 - p0 + 1;
      for (int p = p0; p <= p1; ++p) {
        weight[static_cast<std::size_t>(d * stride + p - p0)] =
            std::min(hi, (p + 1) * out) - std::max(lo, p * out);
      }
    }
  }
};

// The output pixels in [0, out) whose span meets picture pixels [p0, p1) of `n`.
std::pair<int, int> output_span(int p0, int p1, int n, int out) {
  return {std::clamp(p0 * out / n, 0, out), std::clamp((p1 * out + n - 1) / n, 0, out)};
}

// Draws the part of the picture in `region` at the fractional size `place` by the area each
// picture pixel covers of each output pixel. This is what scaling up by nearest neighbour to the
// next whole multiple and then averaging down would give, without the large picture: strokes of
// one picture pixel all carry the same weight, and a picture pixel whose 3 x 3 neighbourhood is
// one colour shows exactly that colour at the output pixel under its centre (down to 2/3 x,
// where an output pixel still spans less than the neighbourhood).
rt::Rect draw_fractional(const std::uint8_t* picture, const std::array<std::uint32_t, 16>& palette,
                         PixelFormat format, std::uint32_t* pixels, int pitch_px, rt::Rect place,
                         rt::Rect region) {
  const auto [dx0, dx1] = output_span(region.x_px, region.x_px + region.w_px, kW, place.w_px);
  const auto [dy0, dy1] = output_span(region.y_px, region.y_px + region.h_px, kH, place.h_px);
  if (dx0 >= dx1 || dy0 >= dy1) return {};
  const LightTables& tables = light_tables();
  std::array<std::array<std::uint32_t, 3>, 16> linear{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    for (std::size_t ch = 0; ch < 3; ++ch) {
      linear[i][ch] = tables.to_linear[palette[i] >> (16 - 8 * ch) & 0xFFu];
    }
  }
  const AxisTaps across(kW, place.w_px);
  const AxisTaps down(kH, place.h_px);
  const std::size_t span = static_cast<std::size_t>(dx1 - dx0);

  // Each picture row needed is first mixed across into its output columns (at most kW * 65535
  // a channel) and kept in a ring of as many rows as one output row can cover.
  const int ring = down.stride;
  std::vector<std::uint32_t> mixed(static_cast<std::size_t>(ring) * span * 3);
  std::vector<int> row_in_slot(static_cast<std::size_t>(ring), -1);
  const auto mixed_row = [&](int y) {
    std::uint32_t* out = mixed.data() + static_cast<std::size_t>(y % ring) * span * 3;
    if (row_in_slot[static_cast<std::size_t>(y % ring)] == y) return out;
    row_in_slot[static_cast<std::size_t>(y % ring)] = y;
    const std::uint8_t* row = picture + static_cast<std::size_t>(y) * kW;
    for (int dx = dx0; dx < dx1; ++dx) {
      const std::size_t d = static_cast<std::size_t>(dx);
      std::array<std::uint32_t, 3> sum{};
      for (int k = 0; k < across.count[d]; ++k) {
        const auto w = static_cast<std::uint32_t>(across.weight[d * across.stride + k]);
        const auto& c = linear[row[across.first[d] + k] & 15u];
        for (std::size_t ch = 0; ch < 3; ++ch) sum[ch] += w * c[ch];
      }
      std::copy(sum.begin(), sum.end(), out + static_cast<std::size_t>(dx - dx0) * 3);
    }
    return out;
  };

  constexpr std::uint64_t kTotal = std::uint64_t{kW} * kH;
  std::vector<std::uint64_t> sum(span * 3);
  for (int dy = dy0; dy < dy1; ++dy) {
    const std::size_t d = static_cast<std::size_t>(dy);
    std::fill(sum.begin(), sum.end(), 0);
    for (int k = 0; k < down.count[d]; ++k) {
      const auto w = static_cast<std::uint64_t>(down.weight[d * down.stride + k]);
      const std::uint32_t* row = mixed_row(down.first[d] + k);
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += w * row[i];
    }
    std::uint32_t* out =
        pixels + static_cast<std::ptrdiff_t>(place.y_px + dy) * pitch_px + place.x_px;
    for (std::size_t i = 0; i < span; ++i) {
      const auto code = [&](std::size_t ch) -> std::uint32_t {
        return tables.to_code[(sum[i * 3 + ch] + kTotal / 2) / kTotal];
      };
      out[dx0 + static_cast<std::ptrdiff_t>(i)] = pack(format, code(0), code(1), code(2));
    }
  }
  return rt::Rect{place.x_px + dx0, place.y_px + dy0, dx1 - dx0, dy1 - dy0};
}

// Writes picture pixels x0 to x1 of `row`, each as `Scale` output pixels of its colour, from
// `out` on. With the scale known to the compiler each pixel is `Scale` plain stores, not a call:
// at 2x a new board is 640,000 of them.
template <int Scale>
void widen_row(const std::uint8_t* row, int x0, int x1, const std::array<std::uint32_t, 16>& colors,
               std::uint32_t* out) {
  for (int x = x0; x < x1; ++x) {
    const std::uint32_t color = colors[row[x] & 15u];
    for (int k = 0; k < Scale; ++k) out[k] = color;
    out += Scale;
  }
}

// The columns [first, last) of [x0, x1) where two picture rows differ; first == last when they
// are the same there. Most rows of a new board are the same as before, which one memcmp tells;
// in the others the ends are found eight pixels at a time.
std::pair<int, int> differing_columns(const std::uint8_t* a, const std::uint8_t* b, int x0,
                                      int x1) {
  if (std::memcmp(a + x0, b + x0, static_cast<std::size_t>(x1 - x0)) == 0) return {x1, x1};
  const auto same8 = [&](int x) { return std::memcmp(a + x, b + x, 8) == 0; };
  int first = x0;
  while (first + 8 <= x1 && same8(first)) first += 8;
  while (a[first] == b[first]) ++first;
  int last = x1;
  while (last - 8 > first && same8(last - 8)) last -= 8;
  while (a[last - 1] == b[last - 1]) --last;
  return {first, last};
}

// Copies `n` output pixels from `from` to `out` with stores that go past the processor's
// caches where it has them: the window's pixels are read next by the display server, not by
// this program, and such a store need not first fetch the memory it overwrites (SDL fills a
// window the same way). finish_stores() makes them visible to the server.
void store_row(const std::uint32_t* from, std::uint32_t* out, std::size_t n) {
#if defined(__SSE2__)
  std::size_t i = 0;
  for (; i < n && reinterpret_cast<std::uintptr_t>(out + i) % 16 != 0; ++i) out[i] = from[i];
  for (; i + 4 <= n; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), four);
  }
  for (; i < n; ++i) out[i] = from[i];
#else
  std::memcpy(out, from, n * sizeof *out);
#endif
}

// Writes picture pixels x0 to x1 of `row` at 2x into the two output rows of their blocks, two
// picture pixels a 16-byte store past the caches (store_row): the common scale, at which a
// whole picture is 5 MB, drawn under X in 0.5 ms where a pixel's plain stores took 1 ms. False,
// with nothing written, where the rows do not start alike within 16 bytes or not on 8; the
// caller then widens and copies.
bool stream_row_2x(const std::uint8_t* row, int x0, int x1,
                   const std::array<std::uint32_t, 16>& colors, std::uint32_t* top,
                   std::uint32_t* bottom) {
#if defined(__SSE2__)
  const auto offset = [](const std::uint32_t* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 16;
  };
  if (offset(top) != offset(bottom) || offset(top) % 8 != 0) return false;
  int x = x0;
  if (offset(top) != 0 && x < x1) {
    const std::uint32_t color = colors[row[x++] & 15u];
    top[0] = top[1] = bottom[0] = bottom[1] = color;
    top += 2;
    bottom += 2;
  }
  for (; x + 2 <= x1; x += 2) {
    const auto a = static_cast<int>(colors[row[x] & 15u]);
    const auto b = static_cast<int>(colors[row[x + 1] & 15u]);
    const __m128i four = _mm_set_epi32(b, b, a, a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(top), four);
    _mm_stream_si128(reinterpret_cast<__m128i*>(bottom), four);
    top += 4;
    bottom += 4;
  }
  if (x < x1) {
    const std::uint32_t color = colors[row[x] & 15u];
    top[0] = top[1] = bottom[0] = bottom[1] = color;
  }
  return true;
#else
  (void)row, (void)x0, (void)x1, (void)colors, (void)top, (void)bottom;
  return false;
#endif
}

void finish_stores() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace

std::vector<rt::Rect> changed_parts(const std::uint8_t* before, const std::uint8_t* now,
                                    rt::Rect region) {
  const int x0 = std::clamp(region.x_px, 0, kW);
  const int x1 = std::clamp(region.x_px + region.w_px, x0, kW);
  const int y0 = std::clamp(region.y_px, 0, kH);
  const int y1 = std::clamp(region.y_px + region.h_px, y0, kH);
  std::vector<rt::Rect> parts;
  for (int y = y0; y < y1; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kW;
    const auto [first, last] = differing_columns(before + row, now + row, x0, x1);
    if (first == last) continue;
    if (!parts.empty() &&
        (y - (parts.back().y_px + parts.back().h_px) < kJoinRows || parts.size() == kMaxParts)) {
      rt::Rect& part = parts.back();
      const int left = std::min(part.x_px, first);
      part.w_px = std::max(part.x_px + part.w_px, last) - left;
      part.x_px = left;
      part.h_px = y + 1 - part.y_px;
    } else {
      parts.push_back(rt::Rect{first, y, last - first, 1});
    }
  }
  return parts;
}

rt::Rect window_size_to_fit(int usable_w, int usable_h, int borders_w, int borders_h, int dpi) {
  const int avail_w = usable_w - borders_w;
  const int avail_h = usable_h - borders_h;
  // The picture at the monitor's scale, which other programs' windows have there: 800 x 625 at
  // 120 dpi (125 %), 960 x 750 at 144 dpi (150 %).
  const int monitor_dpi = std::max(dpi, kBaseDpi);
  const int wanted_w = (kContentW * monitor_dpi + kBaseDpi / 2) / kBaseDpi;
  const int wanted_h = (kContentH * monitor_dpi + kBaseDpi / 2) / kBaseDpi;
  if (const int scale = std::min(avail_w / kContentW, avail_h / kContentH);
      scale >= 1 && kContentW * scale >= wanted_w && kContentH * scale >= wanted_h) {
    return rt::Rect{0, 0, kContentW * scale, kContentH * scale};
  }
  if (wanted_w <= avail_w && wanted_h <= avail_h) return rt::Rect{0, 0, wanted_w, wanted_h};
  // Smaller than that: the picture's shape as large as fits. A 640 x 480 screen less a title bar
  // of 22 and borders of 1 leaves 638 x 457: 584 x 457; a 1366 x 768 screen at 150 % less
  // borders of 16 x 38 leaves 1350 x 730: 934 x 730, where 960 x 750 was wanted.
  int w = 0;
  int h = 0;
  if (avail_w * kContentH <= avail_h * kContentW) {
    w = avail_w;
    h = avail_w * kContentH / kContentW;
  } else {
    h = avail_h;
    w = avail_h * kContentW / kContentH;
  }
  if (w < kMinWindowW || h < kMinWindowH) return rt::Rect{0, 0, kMinWindowW, kMinWindowH};
  return rt::Rect{0, 0, w, h};
}

rt::Rect fit_on_screen(rt::Rect window, Borders borders, rt::Rect usable, int dpi) {
  const int borders_w = borders.left + borders.right;
  const int borders_h = borders.top + borders.bottom;
  rt::Rect out = window;
  if (window.w_px + borders_w > usable.w_px || window.h_px + borders_h > usable.h_px) {
    const rt::Rect size = window_size_to_fit(usable.w_px, usable.h_px, borders_w, borders_h, dpi);
    out.w_px = size.w_px;
    out.h_px = size.h_px;
    out.x_px = usable.x_px + borders.left + (usable.w_px - borders_w - out.w_px) / 2;
    out.y_px = usable.y_px + borders.top + (usable.h_px - borders_h - out.h_px) / 2;
  }
  // Onto the area; where a window still cannot fit, its left edge and title bar stay on it.
  out.x_px = std::max(std::min(out.x_px, usable.x_px + usable.w_px - borders.right - out.w_px),
                      usable.x_px + borders.left);
  out.y_px = std::max(std::min(out.y_px, usable.y_px + usable.h_px - borders.bottom - out.h_px),
                      usable.y_px + borders.top);
  return out;
}

rt::Rect content_rect(int out_w, int out_h) {
  if (out_w <= 0 || out_h <= 0) return {};
  // The limiting side is the one the content's shape fills first. A whole scale is kept where it
  // fills at least 90 % of that side, so that pixels stay blocks wherever little is lost;
  // elsewhere the picture fills the side at a fractional scale. On a 1920 x 1080 screen 2x fills
  // 1000 of 1080 rows (93 %): 1280 x 1000, crisp. On 1366 x 768, 1x fills only 500 of 768
  // rows (65 %): 983 x 768 at 1.536x. A window of 1000 x 700: 896 x 700 at 1.4x.
  const bool width_limited = out_w * kContentH <= out_h * kContentW;
  const int scale = std::min(out_w / kContentW, out_h / kContentH);
  const bool whole = scale >= 1 && (width_limited ? 10 * scale * kContentW >= 9 * out_w
                                                  : 10 * scale * kContentH >= 9 * out_h);
  int w = 0;
  int h = 0;
  if (whole) {
    w = kContentW * scale;
    h = kContentH * scale;
  } else if (width_limited) {
    w = out_w;
    h = std::max(1, (out_w * kContentH + kContentW / 2) / kContentW);
  } else {
    h = out_h;
    w = std::max(1, (out_h * kContentW + kContentH / 2) / kContentH);
  }
  return rt::Rect{(out_w - w) / 2, (out_h - h) / 2, w, h};
}

rt::Rect picture_rect(int out_w, int out_h) {
  const rt::Rect content = content_rect(out_w, out_h);
  // The content's top kH of its kContentH rows: all of it while nothing is under the picture.
  return rt::Rect{content.x_px, content.y_px, content.w_px, content.h_px * kH / kContentH};
}

rt::Rect draw_picture(const std::uint8_t* picture, const std::array<std::uint32_t, 16>& palette,
                      PixelFormat format, std::uint32_t* pixels, int pitch_px, int out_w, int out_h,
                      rt::Rect region, bool bars) {
  const rt::Rect place = picture_rect(out_w, out_h);
  if (place.w_px == 0 || picture == nullptr) return {};
  const auto row_of = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * pitch_px; };
  if (bars) {
    const std::uint32_t black = pack(format, 0, 0, 0);
    for (int y = 0; y < out_h; ++y) {
      std::uint32_t* row = row_of(y);
      if (y < place.y_px || y >= place.y_px + place.h_px) {
        std::fill(row, row + out_w, black);
      } else {
        std::fill(row, row + place.x_px, black);
        std::fill(row + place.x_px + place.w_px, row + out_w, black);
      }
    }
  }
  const int x0 = std::clamp(region.x_px, 0, kW);
  const int x1 = std::clamp(region.x_px + region.w_px, x0, kW);
  const int y0 = std::clamp(region.y_px, 0, kH);
  const int y1 = std::clamp(region.y_px + region.h_px, y0, kH);
  if (x0 == x1 || y0 == y1) return bars ? rt::Rect{0, 0, out_w, out_h} : rt::Rect{};
  const int scale = place.w_px / kW;
  if (scale < 1 || place.w_px != kW * scale || place.h_px != kH * scale) {
    const rt::Rect written = draw_fractional(picture, palette, format, pixels, pitch_px, place,
                                             rt::Rect{x0, y0, x1 - x0, y1 - y0});
    return bars ? rt::Rect{0, 0, out_w, out_h} : written;
  }
  // Whole scale: each picture pixel becomes a scale x scale block. At 2x the blocks are stored
  // straight from the picture's row; otherwise the row is widened once into `wide`, which stays
  // in the processor's cache, and stored into each of the block's output rows.
  std::array<std::uint32_t, 16> colors{};
  for (std::size_t i = 0; i < palette.size(); ++i) colors[i] = pack_rgb(format, palette[i]);
  const int out_x0 = place.x_px + x0 * scale;
  const int span_px = (x1 - x0) * scale;
  std::vector<std::uint32_t> wide(static_cast<std::size_t>(span_px));
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = picture + static_cast<std::size_t>(y) * kW;
    if (scale == 2 && stream_row_2x(row, x0, x1, colors, row_of(place.y_px + y * 2) + out_x0,
                                    row_of(place.y_px + y * 2 + 1) + out_x0)) {
      continue;
    }
    switch (scale) {
      case 1:
        widen_row<1>(row, x0, x1, colors, wide.data());
        break;
      case 2:
        widen_row<2>(row, x0, x1, colors, wide.data());
        break;
      case 3:
        widen_row<3>(row, x0, x1, colors, wide.data());
        break;
      case 4:
        widen_row<4>(row, x0, x1, colors, wide.data());
        break;
      default:
        for (int x = x0; x < x1; ++x)
          std::fill_n(wide.data() + (x - x0) * scale, scale, colors[row[x] & 15u]);
    }
    for (int k = 0; k < scale; ++k) {
      store_row(wide.data(), row_of(place.y_px + y * scale + k) + out_x0, wide.size());
    }
  }
  finish_stores();
  if (bars) return rt::Rect{0, 0, out_w, out_h};
  return rt::Rect{out_x0, place.y_px + y0 * scale, span_px, (y1 - y0) * scale};
}

}  // namespace desktop
