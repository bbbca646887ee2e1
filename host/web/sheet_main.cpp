// The worksheet page's program: host/sheet's exercises for a set, level and count, made by playing
// the drill itself on a headless host, handed to the page script (sheet.js) as text. It is a
// module of its own, small and with C++ exceptions (the headless run ends by one), beside the
// page's program, which needs neither.
#include <emscripten.h>

#include <string>

#include "host/sheet/sheet.h"

// The exercises of level `level`, `count` of them, for set `set`, one line each with the sum, the
// product and the answer's two numbers as the drill shows them, between tabs: level 3, set 100
// begins "1.8\t0.81\t0.9\t0.9\n-1.4\t0.49\t-0.7\t-0.7\n".
// For a request that cannot be made, one line: "!" and why, in Japanese and English. The text
// stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sheet_exercises(int level, int count, int set) {
  static std::string out;
  const sheet::Request request{level, count, set};
  if (const auto problem = sheet::problem(request)) {
    out = "!" + *problem + "\n";
    return out.c_str();
  }
  out.clear();
  for (const sheet::Exercise& e : sheet::exercises(request)) {
    out += e.sum + '\t' + e.product + '\t' + e.first + '\t' + e.second + '\n';
  }
  return out.c_str();
}
