// The last lines of factor-drill.js: reached only when the whole script arrived and ran.
Page.scriptArrived();
