// libFuzzer entry: bytes become key events played to the whole drill.
#include <cstdio>
#include <cstdlib>

#include "fuzz/sessions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string finding = fuzz::play_keys(data, size);
  if (!finding.empty()) {
    std::fprintf(stderr, "key session: %s\n", finding.c_str());
    std::abort();
  }
  return 0;
}
