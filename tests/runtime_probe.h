// The tests' and fuzzers' way into a runtime: its screen itself, to set up and to look at, which
// hosts are never given (they are told what they need through rt::Host).
#pragma once

#include "runtime/runtime.h"

namespace rt {

struct RuntimeProbe {
  static Screen& screen(Runtime& runtime) { return runtime.screen_; }
  static const Screen& screen(const Runtime& runtime) { return runtime.screen_; }
};

}  // namespace rt
