// factor-drill-board-floor: the least work a program can do for the drill's exercises, to set the
// replay tool's time per exercise against. It reads the boards that factor-drill-board-record
// took from the drill (bench/boards.h) before its clock starts; then for each exercise it clears
// a 640 x 500 picture and an 80 x 25 text layer and writes one board's pixel runs and text cells,
// in plain loops. Nothing of the project is linked: no drill, no runtime, no font.
//   usage: factor-drill-board-floor FILE [EXERCISES]   (default 100000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/boards.h"

namespace {

struct Board {
  std::vector<boards::Run> runs;
  std::vector<boards::Cell> cells;
};

// The boards of FILE; empty when it cannot be read whole.
std::vector<Board> read_boards(const char* path) {
  std::vector<Board> out;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return out;
  char magic[sizeof boards::kMagic] = {};
  if (std::fread(magic, sizeof magic, 1, f) != 1 ||
      std::memcmp(magic, boards::kMagic, sizeof magic) != 0) {
    std::fclose(f);
    return out;
  }
  constexpr std::uint32_t kPixels = boards::kWidthPx * boards::kHeightPx;
  boards::BoardHeader header;
  bool whole = true;
  while (whole && std::fread(&header, sizeof header, 1, f) == 1) {
    whole = header.runs <= kPixels && header.cells <= boards::kColumns * boards::kRows;
    if (!whole) break;
    Board b;
    b.runs.resize(header.runs);
    b.cells.resize(header.cells);
    whole = std::fread(b.runs.data(), sizeof(boards::Run), b.runs.size(), f) == b.runs.size() &&
            std::fread(b.cells.data(), sizeof(boards::Cell), b.cells.size(), f) == b.cells.size();
    for (const boards::Run& r : b.runs) {
      whole = whole && r.offset < kPixels && r.length <= kPixels - r.offset;
    }
    for (const boards::Cell& c : b.cells)
      whole = whole && c.index < boards::kColumns * boards::kRows;
    out.push_back(std::move(b));
  }
  std::fclose(f);
  if (!whole) out.clear();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int exercises = argc > 2 ? std::atoi(argv[2]) : 100000;
  if (argc < 2 || argc > 3 || exercises < 1) {
    std::fprintf(stderr, "usage: factor-drill-board-floor FILE [EXERCISES]\n");
    return 2;
  }
  const std::vector<Board> boards = read_boards(argv[1]);
  if (boards.empty()) {
    std::fprintf(stderr, "factor-drill-board-floor: %s: no boards (factor-drill-board-record)\n",
                 argv[1]);
    return 1;
  }
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(boards::kWidthPx) * boards::kHeightPx);
  std::vector<boards::Cell> text(static_cast<std::size_t>(boards::kColumns) * boards::kRows);
  unsigned checksum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int e = 0; e < exercises; ++e) {
    const Board& b = boards[static_cast<std::size_t>(e) % boards.size()];
    std::memset(picture.data(), 0, picture.size());
    std::fill(text.begin(), text.end(), boards::Cell{});
    for (const boards::Run& r : b.runs) std::memset(picture.data() + r.offset, r.color, r.length);
    for (const boards::Cell& c : b.cells) text[c.index] = c;
    checksum += picture[static_cast<std::size_t>(e) % picture.size()] +
                text[static_cast<std::size_t>(e) % text.size()].byte;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d exercises  %.3f s  %.2f us/exercise  (checksum %u)\n", exercises, seconds,
              seconds / exercises * 1e6, checksum);
  return 0;
}
