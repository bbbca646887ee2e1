// The program's first lines (emcc's --pre-js): Emscripten leaves the loading of its WebAssembly
// and the report of an abort to the page's one object, the bridge (page/bridge.js).
Module.instantiateWasm = (imports, receiveInstance) => Page.instantiate(imports, receiveInstance);
Module.onAbort = (what) => Page.abort(what);
