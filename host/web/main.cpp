// The web page's program: the drill on the runtime, over the browser host.
#include "drill/drill.h"
#include "host/web/web_host.h"
#include "runtime/runtime.h"

int main() {
  // The drill runs for the life of the page; the host's program_ended never returns, so run()
  // does not either, and its exit code only matters were that ever to change.
  web::WebHost host;
  rt::Runtime runtime(host);
  drill::Drill drill(runtime);
  return runtime.run([&] { drill.BAS_MAIN(); });
}
