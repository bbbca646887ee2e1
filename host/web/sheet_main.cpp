// The worksheet page's program: host/sheet's page for a set, level, count, form and number to a
// page, made by playing the drill itself on a headless host, handed to the page script
// (sheet.js) as the very page that factor-drill --sheet writes. It is a module of its own, small
// and with C++ exceptions (the headless run ends by one), beside the page's program, which needs
// neither.
#include <emscripten.h>

#include <string>

#include "host/sheet/sheet.h"

// The sheet's whole HTML page for level `level`, `count` exercises, set `set`, form `form` (0 the
// expression, 1 the sum and product) and `per_page` exercises to a page. For a request that
// cannot be made, one line: "!" and why, in Japanese and English. The text stays valid until the
// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sheet_page(int level, int count, int set, int form,
                                                       int per_page) {
  static std::string out;
  const sheet::Request request{
      level, count, set, form == 1 ? sheet::Form::sum_product : sheet::Form::expression, per_page};
  if (form != 0 && form != 1) {
    out = "!形式は expression か sum-product です (the form is expression or sum-product)\n";
  } else if (const auto problem = sheet::problem(request)) {
    out = "!" + *problem + "\n";
  } else {
    out = sheet::html(request, sheet::exercises(request));
  }
  return out.c_str();
}

// The most exercises a sheet of level `level` holds: 40, or 20 for level 1 and 18 for level 3,
// which have no more different problems.
extern "C" EMSCRIPTEN_KEEPALIVE int sheet_most_exercises(int level) {
  return sheet::most_exercises(level);
}
