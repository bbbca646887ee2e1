// factor-drill-strip, for the window's tests: plays the drill in answer mode on the headless host
// with the given keys and writes the strip that the window shows at the last wait, as a PNG.
//   usage: factor-drill-strip CLOCK OUT.png KEY...
#include <cstdio>
#include <string>
#include <vector>

#include "host/desktop/strip.h"
#include "host/headless/answer_host.h"
#include "host/png/png_writer.h"
#include "runtime/frame.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: factor-drill-strip CLOCK OUT.png KEY...\n");
    return 2;
  }
  std::vector<headless::Arrival> keys;
  std::string error;
  if (!headless::parse_script(std::vector<std::string>(argv + 3, argv + argc), keys, error)) {
    std::fprintf(stderr, "factor-drill-strip: %s\n", error.c_str());
    return 2;
  }
  const int clock = std::stoi(argv[1]);
  headless::AnswerHost host(std::move(keys), static_cast<double>(clock));
  host.use_set(clock);
  headless::run_drill(host);
  const std::vector<std::uint8_t> strip = desktop::draw_strip(desktop::strip_lines(host.session()));
  if (!png_writer::write_png(
          argv[2], {desktop::kStripWidthPx, desktop::kStripHeightPx, strip, &rt::palette()},
          error)) {
    std::fprintf(stderr, "factor-drill-strip: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
