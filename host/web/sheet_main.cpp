// The worksheet page's program: host/sheet's page for a set, level, count, form and number to a
// page, made by playing the drill itself on a headless host, or for a list of a round's missed
// exercises, handed to the page script (sheet.js) as the very page that factor-drill --sheet
// writes. It is a module of its own, small and with C++ exceptions (the headless run ends by one),
// beside the page's program, which needs neither.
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

// The sheet's whole HTML page of a round's missed exercises: level `level`, the exercises `list`
// as sheet::read_list reads them ("-0.6,0.09,-0.3,-0.3;5,6,2,3"), form `form` and `per_page`
// exercises to a page, as sheet_page gives it; "!" and why for a list or a request that cannot be
// made.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sheet_missed_page(int level, const char* list, int form,
                                                              int per_page) {
  static std::string out;
  const sheet::ListRead read = sheet::read_list(level, list == nullptr ? "" : list);
  const sheet::Request request{
      level,    static_cast<int>(read.exercises.size()),
      0,        form == 1 ? sheet::Form::sum_product : sheet::Form::expression,
      per_page, true};
  if (read.problem) {
    out = "!" + *read.problem + "\n";
  } else if (form != 0 && form != 1) {
    out = "!形式は expression か sum-product です (the form is expression or sum-product)\n";
  } else if (const auto problem = sheet::problem(request)) {
    out = "!" + *problem + "\n";
  } else {
    out = sheet::html(request, read.exercises);
  }
  return out.c_str();
}

// The most exercises a sheet of level `level` holds: 40, or 20 for level 1 and 18 for level 3,
// which have no more different problems.
extern "C" EMSCRIPTEN_KEEPALIVE int sheet_most_exercises(int level) {
  return sheet::most_exercises(level);
}
