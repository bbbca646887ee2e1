// factor-drill-board-record: plays the drill on the headless host through mixed exercises and
// writes each exercise's board, as it stands at the continue prompt, into FILE (bench/boards.h),
// for factor-drill-board-floor to read before its clock starts.
//   usage: factor-drill-board-record FILE [BOARDS]   (default 300)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/boards.h"
#include "drill/drill.h"
#include "host/headless/headless_host.h"
#include "tests/runtime_probe.h"

namespace {

struct Board {
  std::vector<boards::Run> runs;
  std::vector<boards::Cell> cells;
};

// The boards of `count` mixed exercises as the drill leaves them at their continue prompt.
std::vector<Board> record(int count) {
  std::vector<std::string> tokens = {"4", std::to_string(count), "{Enter}"};
  for (int i = 0; i < count; ++i) tokens.insert(tokens.end(), {"x", "x"});
  std::vector<headless::Arrival> keys;
  std::string error;
  headless::parse_script(tokens, keys, error);
  headless::HeadlessHost host(std::move(keys), 100.0);
  std::vector<Board> out;
  const rt::Runtime* runtime = nullptr;
  host.set_observer([&](const headless::WaitView& view) {
    // The screen's picture itself, which no host is given.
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
      boards::Run run;
      run.offset = static_cast<std::uint32_t>(start);
      run.length = static_cast<std::uint32_t>(i - start);
      run.color = p[static_cast<std::size_t>(start)];
      b.runs.push_back(run);
    }
    const rt::TextLayer& text = view.words.text();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const rt::TextCell& c = text[i];
      if (!c.written) continue;
      b.cells.push_back(
          {static_cast<std::uint16_t>(i), c.byte, c.color, 1, static_cast<std::uint8_t>(c.part)});
    }
    out.push_back(std::move(b));
  });
  headless::run(host, [&](rt::Runtime& r) {
    runtime = &r;
    drill::Drill drill(r);
    drill.BAS_MAIN();
  });
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 2 ? std::atoi(argv[2]) : 300;
  if (argc < 2 || argc > 3 || count < 1) {
    std::fprintf(stderr, "usage: factor-drill-board-record FILE [BOARDS]\n");
    return 2;
  }
  static_assert(boards::kWidthPx == rt::kWidthPx && boards::kHeightPx == rt::kHeightPx &&
                boards::kColumns == rt::kColumns && boards::kRows == rt::kRows);
  const std::vector<Board> recorded = record(count);
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  bool ok = std::fwrite(boards::kMagic, sizeof boards::kMagic, 1, f) == 1;
  for (const Board& b : recorded) {
    const boards::BoardHeader header{static_cast<std::uint32_t>(b.runs.size()),
                                     static_cast<std::uint32_t>(b.cells.size())};
    ok = ok && std::fwrite(&header, sizeof header, 1, f) == 1 &&
         std::fwrite(b.runs.data(), sizeof(boards::Run), b.runs.size(), f) == b.runs.size() &&
         std::fwrite(b.cells.data(), sizeof(boards::Cell), b.cells.size(), f) == b.cells.size();
  }
  if (std::fclose(f) != 0 || !ok || recorded.empty()) {
    std::fprintf(stderr, "factor-drill-board-record: %s: not written\n", argv[1]);
    return 1;
  }
  std::printf("%zu boards in %s\n", recorded.size(), argv[1]);
  return 0;
}
