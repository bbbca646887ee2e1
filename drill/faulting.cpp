// The statement opener of drill_faulting, the drill that the tests build to see a fault end to
// end: it fails at the menu's key wait, after the menu is drawn, with a RETURN outside any
// subroutine, so that the report names that statement. Never part of the program itself.
#include "drill/drill.h"

namespace drill {

void Drill::stmt(int line) {
  rt_.PbCheckTrapMsg();
  rt_.PbSetCurLineDbg(line);
  if (line == kLineMenuKeyWait) rt_.PsRETURN();
}

}  // namespace drill
