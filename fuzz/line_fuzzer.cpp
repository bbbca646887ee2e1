// libFuzzer entry: bytes become a text for the number parser and typing into the line input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/sessions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string finding = fuzz::play_line(data, size);
  if (!finding.empty()) {
    std::fprintf(stderr, "line session: %s\n", finding.c_str());
    std::abort();
  }
  return 0;
}
