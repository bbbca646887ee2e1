// How the drill opens each statement: control to the runtime, then the statement's number.
#include "drill/drill.h"

namespace drill {

void Drill::stmt(int line) {
  rt_.PbCheckTrapMsg();
  rt_.PbSetCurLineDbg(line);
}

}  // namespace drill
