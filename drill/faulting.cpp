// The statement opener of drill_faulting, the drill that the tests build to see a fault end to
// end: it fails at the menu's key wait, after the menu is drawn, with a RETURN outside any
// subroutine, so that the report names that statement. Never part of the program itself.
#include "drill/drill.h"

namespace drill {

// FACTOR_DRILL_FAULT_LINE comes from the build (drill/CMakeLists.txt), which gives the same
// number to the tests that are not C++.
static_assert(FACTOR_DRILL_FAULT_LINE == kLineMenuKeyWait,
              "the build's fault line is to be the menu's key wait");

void Drill::stmt(int line) {
  rt_.PbCheckTrapMsg();
  rt_.PbSetCurLineDbg(line);
  if (line == FACTOR_DRILL_FAULT_LINE) rt_.PsRETURN();
}

}  // namespace drill
