#!/usr/bin/env bash
# The web page's tests: builds the site and its fault twin with Debian's emscripten, the
# replay tool whose screens the page must match and the desktop program whose sheet files the
# worksheet page must match, installs the tests' npm packages, and runs the page tests against a
# server on 127.0.0.1: all of them in Debian's headless Chromium, and the page's behaviour in
# Firefox ESR and WebKitGTK too. Given test files (run.test.mjs, set.test.mjs …, in tests/web),
# it builds the same and runs those alone.
#   usage: tools/check-web.sh [FILE.test.mjs ...]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

for file in "$@"; do
  case "$file" in
    */*|-*|*[!A-Za-z0-9._-]*|'')
      echo "check-web: $file: name a test file of tests/web, such as set.test.mjs" >&2
      exit 2 ;;
  esac
  if [ ! -f "tests/web/$file" ]; then
    echo "check-web: tests/web/$file does not exist" >&2
    exit 2
  fi
done

tools/install-deps.sh web
jobs=$(nproc)
cmake --preset release >/dev/null
# The replay tool, and the desktop program whose sheet files the worksheet page must match.
cmake --build --preset release -j "$jobs" --target factor-drill-replay factor-drill
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# The fault twin: the same site on the drill that faults at its menu (drill_faulting).
cmake --preset web -B build/web-fault -DFACTOR_DRILL_FAULTING_SITE=ON >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build build/web-fault -j "$jobs"

cd tests/web
npm ci --no-audit --no-fund --loglevel=error

# The engine tests' drivers, checked first, so that one that cannot start says so plainly instead
# of failing every test.
check_engines() {
  for tool in /usr/bin/chromium /usr/bin/firefox-esr /usr/bin/WebKitWebDriver \
              /usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser /usr/bin/Xvfb; do
    if [ ! -x "$tool" ]; then
      echo "check-web: $tool is missing: tools/install-deps.sh web installs it" >&2
      exit 1
    fi
  done
}

# Runs the named test files with everything a page test reads from its environment.
run_tests() {
  FACTOR_DRILL_REPLAY="$root/build/release/host/headless/factor-drill-replay" \
  FACTOR_DRILL_DESKTOP="$root/build/release/host/desktop/factor-drill" \
  FACTOR_DRILL_SITE="$root/build/web/site" \
  FACTOR_DRILL_FAULT_SITE="$root/build/web-fault/site" \
    node --test "$@"
}

# Named files: those alone.
if [ "$#" -gt 0 ]; then
  for file in "$@"; do
    if [ "$file" = engines.test.mjs ]; then check_engines; fi
  done
  run_tests "$@"
  exit
fi

run_tests run.test.mjs page.test.mjs first_frame.test.mjs fit.test.mjs prompt.test.mjs mirror.test.mjs \
  loading.test.mjs caption.test.mjs view.test.mjs

# The class's shared set, the self-check tally, the round's progress, the worksheet page with
# its print (pdfinfo, pdftotext and pdftoppm of poppler-utils read the PDF) and answer mode.
run_tests set.test.mjs tally.test.mjs progress.test.mjs sheet.test.mjs answers.test.mjs

# The page's behaviour in each engine: Chromium, Firefox ESR over WebDriver BiDi and WebKitGTK's
# MiniBrowser through WebKitWebDriver on a virtual display of its own.
check_engines
run_tests engines.test.mjs

# The page against broken deploys and stalled networks, inside other sites' frames and under a
# strict Content-Security-Policy (the tests stamp a second build's service worker with cmake).
run_tests deploy.test.mjs frame.test.mjs
