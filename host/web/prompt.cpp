// The drill's waits by name, for the page.
#include "host/web/prompt.h"

#include "drill/drill.h"

namespace web {

const char* prompt_name(int statement) {
  switch (statement) {
    case drill::kLineMenuKeyWait:
      return "menu";
    case drill::kLineCountInput:
      return "count";
    case drill::kLineHintKeyWait:
      return "hint";
    case drill::kLineContinueKeyWait:
      return "continue";
    case drill::kLineEndKeyWait:
      return "end";
    default:
      return "";
  }
}

}  // namespace web
