// The drill that faults at its menu (drill_faulting), on the headless host: the fault ends the
// program before its first wait, and the report names the module and the menu's key wait.
#include <gtest/gtest.h>

#include <string>

#include "tests/drill_harness.h"

namespace {

TEST(FaultingDrillTest, FaultsAtTheMenuKeyWaitAndNamesIt) {
  const testing_drill::Session s = testing_drill::play({"1", "1", "{Enter}"});
  EXPECT_EQ(s.result.end, headless::RunResult::End::fault);
  EXPECT_EQ(s.result.exit_code, 1);
  EXPECT_TRUE(s.waits.empty()) << s.waits.size() << " waits before the fault";
  EXPECT_EQ(s.fault, "続行不可能なエラーが発生しました FACTOR [" +
                         std::to_string(drill::kLineMenuKeyWait) + "行]\nGOSUB のない RETURN\n");
}

}  // namespace
