// Local time of day from the standard library's clock.
#include "runtime/clock.h"

#include <chrono>
#include <ctime>

namespace rt {

// Takes one clock reading and splits it into local time fields and a sub-second remainder, so both
// describe the same instant: 01:02:03.5 gives 3723.5.
double local_seconds_since_midnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  // The remainder keeps only the part below one second, as tm_sec already counts the whole
  // seconds.
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
      1000000;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(micros) / 1e6;
}

}  // namespace rt
