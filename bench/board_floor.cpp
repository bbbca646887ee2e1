// factor-drill-board-floor: the least work a program can do for the drill's exercises on the
// headless host, to set the replay tool's time per exercise against. For each exercise it clears
// a 640 x 500 picture and a text layer and writes the pixel runs and text cells that the drill's
// exercise leaves on the screen (taken from the drill itself beforehand), in plain loops.
//   usage: factor-drill-board-floor [EXERCISES]   (default 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drill/drill.h"
#include "host/headless/headless_host.h"
#include "tests/runtime_probe.h"

namespace {

// One exercise's screen as the floor writes it.
struct Board {
  struct Run {
    int offset;  // first pixel, y * 640 + x
    int length;
    std::uint8_t color;
  };
  std::vector<Run> runs;
  std::vector<std::pair<int, rt::TextCell>> cells;  // index and cell of every written cell
};

// The boards of `count` mixed exercises as the drill leaves them at their continue prompt.
std::vector<Board> record(int count) {
  std::vector<std::string> tokens = {"4", std::to_string(count), "{Enter}"};
  for (int i = 0; i < count; ++i) tokens.insert(tokens.end(), {"x", "x"});
  std::vector<headless::Arrival> keys;
  std::string error;
  headless::parse_script(tokens, keys, error);
  headless::HeadlessHost host(std::move(keys), 100.0);
  std::vector<Board> boards;
  const rt::Runtime* runtime = nullptr;
  host.set_observer([&](const headless::WaitView& view) {
    const rt::Screen& screen = rt::RuntimeProbe::screen(*runtime);
    // The continue prompt's wait: the question, the answer and both text rows are up.
    if (view.kind != rt::Wait::key || screen.cell(3, 23).byte == ' ') return;
    Board b;
    const std::vector<std::uint8_t>& p = screen.pixels();
    for (int i = 0; i < rt::kWidthPx * rt::kHeightPx;) {
      if (p[static_cast<std::size_t>(i)] == 0) {
        ++i;
        continue;
      }
      const int start = i;
      while (i < rt::kWidthPx * rt::kHeightPx &&
             p[static_cast<std::size_t>(i)] == p[static_cast<std::size_t>(start)] &&
             (i == start || i % rt::kWidthPx != 0)) {
        ++i;
      }
      b.runs.push_back({start, i - start, p[static_cast<std::size_t>(start)]});
    }
    const rt::TextLayer& text = view.words.text();
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i].written) b.cells.emplace_back(static_cast<int>(i), text[i]);
    }
    boards.push_back(std::move(b));
  });
  headless::run(host, [&](rt::Runtime& r) {
    runtime = &r;
    drill::Drill drill(r);
    drill.BAS_MAIN();
  });
  return boards;
}

}  // namespace

int main(int argc, char** argv) {
  const int exercises = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (exercises < 1) {
    std::fprintf(stderr, "usage: factor-drill-board-floor [EXERCISES]\n");
    return 2;
  }
  const std::vector<Board> boards = record(1000);
  if (boards.empty()) return 1;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(rt::kWidthPx) * rt::kHeightPx);
  std::vector<rt::TextCell> text(static_cast<std::size_t>(rt::kColumns) * rt::kRows);
  unsigned checksum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int e = 0; e < exercises; ++e) {
    const Board& b = boards[static_cast<std::size_t>(e) % boards.size()];
    std::memset(picture.data(), 0, picture.size());
    std::fill(text.begin(), text.end(), rt::TextCell{});
    for (const Board::Run& r : b.runs)
      std::memset(picture.data() + r.offset, r.color, static_cast<std::size_t>(r.length));
    for (const auto& [i, cell] : b.cells) text[static_cast<std::size_t>(i)] = cell;
    checksum += picture[static_cast<std::size_t>(e) % picture.size()] +
                text[static_cast<std::size_t>(e) % text.size()].byte;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d exercises  %.3f s  %.2f us/exercise  (checksum %u)\n", exercises, seconds,
              seconds / exercises * 1e6, checksum);
  return 0;
}
