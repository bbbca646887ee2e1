// The local wall clock, for hosts that seed the random generator from the time of day.
#pragma once

namespace rt {

// Seconds since local midnight, with a fraction.
double local_seconds_since_midnight();

}  // namespace rt
