// What the page tests and the page figures share: a static server on 127.0.0.1, Debian's
// Chromium, the screens that factor-drill-replay draws, and a look at the page's canvas.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {PNG} from 'pngjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '..', '..');

// Where things are: set by tools/check-web.sh, or by hand.
export const siteDir = process.env.FACTOR_DRILL_SITE || path.join(repoRoot, 'build/web/site');
export const faultSiteDir =
    process.env.FACTOR_DRILL_FAULT_SITE || path.join(repoRoot, 'build/web-fault/site');
export const replayTool = process.env.FACTOR_DRILL_REPLAY ||
    path.join(repoRoot, 'build/release/host/headless/factor-drill-replay');
export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

export const kWidthPx = 640;
export const kHeightPx = 500;
// The clock, in seconds since midnight, that both the page and the replay tool seed from.
export const kClockS = 43210;

// A run: level 1, a count of 2, two exercises of two keys each, then "1" at the end prompt.
// Each step is one key as the replay tool names it and how a learner without a keyboard gives
// it: a button of the row below the screen, or a tap on the screen itself (Enter).
export const kRun = [
  {key: '1', touch: {button: '1 基礎'}},
  {key: '2', touch: {button: '2'}},
  {key: '{Enter}', touch: {button: '決定'}},
  {key: '{Enter}', touch: {canvas: true}},
  {key: '{Enter}', touch: {button: '次へ'}},
  {key: '{Enter}', touch: {canvas: true}},
  {key: '{Enter}', touch: {button: '次へ'}},
  {key: '1', touch: {button: '1 終了'}},
];

// The browsers' names of the replay tool's keys.
export function keyboardName(key) {
  return {'{Enter}': 'Enter', '{BS}': 'Backspace', '{Esc}': 'Escape', '{Tab}': 'Tab'}[key] || key;
}

// The statement that the fault build fails at, the menu's key wait as drill/drill.h numbers it,
// and the module name that heads its report.
export const kFaultLine = (() => {
  const header = fs.readFileSync(path.join(repoRoot, 'drill/drill.h'), 'utf8');
  const found = header.match(/inline constexpr int kLineMenuKeyWait = (\d+);/);
  if (!found) throw new Error('drill/drill.h does not number kLineMenuKeyWait');
  return found[1];
})();
export const kModuleName = 'FACTOR';

export const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// For addInitScript: adds up the page's layout shifts, as the browser reports them, into
// window.layoutShift.
export function countLayoutShifts() {
  window.layoutShift = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (!entry.hadRecentInput) window.layoutShift += entry.value;
    }
  }).observe({type: 'layout-shift', buffered: true});
}

// FACTOR_DRILL_REST_DELAY_MS holds the rest of the page back that long in every page test, as
// on a slow phone: a test that looks at its parts must wait for it (waitForRest).
const kRestDelayMs = Number(process.env.FACTOR_DRILL_REST_DELAY_MS) || 0;

// Serves `dir` on 127.0.0.1 at a free port, answering 404 for the names in `missing`; `dir` may
// also map URL folders to folders ({'/a/': dirA, '/b/': dirB}). `faults` breaks files by name, as
// a broken deploy or network would: {cut: n} serves only the first n bytes (as a file copied
// half-way), 'reset' cuts the connection half-way through, 'stall' sends half and then nothing.
// `delayedMs` answers the names in it that many milliseconds late, and the next request for a name
// in `held` ({name: promise}) once its promise has settled, as a slow network would. `headers`
// are added to every answer. All of these can be changed while the server runs, through
// the returned `state`, whose `requests` lists the paths asked for. stop() closes every
// connection, as a cut network would.
export async function serve(
    dir, {missing = [], faults = {}, headers = {}, delayedMs = {}, held = {}} = {}) {
  const state = {
    mounts: typeof dir === 'string' ? {'/': dir} : dir,
    missing,
    faults,
    headers,
    delayedMs,
    held,
    requests: [],
  };
  const server = http.createServer((request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    state.requests.push(urlPath);
    const mount = Object.keys(state.mounts)
                      .filter((prefix) => urlPath.startsWith(prefix))
                      .sort((a, b) => b.length - a.length)[0];
    if (mount === undefined) {
      response.writeHead(404).end();
      return;
    }
    const root = state.mounts[mount];
    const rest = urlPath.slice(mount.length);
    const file = path.join(root, rest === '' || rest.endsWith('/') ? rest + 'index.html' : rest);
    const name = path.basename(file);
    if (!file.startsWith(root) || state.missing.includes(name) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const type = kTypes[path.extname(file)] || 'application/octet-stream';
    const fault = state.faults[name];
    let body = fs.readFileSync(file);
    if (fault && fault.cut !== undefined) body = body.subarray(0, fault.cut);
    const send = () => {
      response.writeHead(200, {
        'Content-Type': type,
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        ...state.headers,
      });
      if (fault === 'reset' || fault === 'stall') {
        response.write(body.subarray(0, body.length >> 1));
        if (fault === 'reset') setTimeout(() => request.socket.destroy(), 50);
        return;
      }
      response.end(body);
    };
    const delayMs = state.delayedMs[name] || (name === 'page-rest.js' ? kRestDelayMs : 0);
    const hold = state.held[name];
    if (hold) {
      delete state.held[name];
      hold.finally(send);
    } else if (delayMs > 0) {
      setTimeout(send, delayMs);
    } else {
      send();
    }
  });
  return {...await listen(server), state};
}

// Starts `server` on a free port of 127.0.0.1: its address, and a stop() that closes it and
// every connection still open (a browser keeps some alive).
export async function listen(server) {
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((resolve) => {
      server.close(() => resolve());
      for (const socket of sockets) socket.destroy();
    }),
  };
}

// Another build of the site, in a temporary folder: a copy whose index.html and factor-drill.js
// differ by a comment (so that no copy of the first build's is the second's), with its service
// worker stamped again over it by the build's own script.
export function secondBuild(marker = 'the second build') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-site-'));
  fs.cpSync(siteDir, dir, {recursive: true});
  fs.appendFileSync(path.join(dir, 'index.html'), `<!-- ${marker} -->\n`);
  fs.appendFileSync(path.join(dir, 'factor-drill.js'), `\n// ${marker}\n`);
  stampServiceWorker(dir, Object.keys(serviceWorkerDigests(siteDir)));
  return dir;
}

// A build of the site tagged `tag` in a temporary folder, whose every part says which build it
// is: index.html in <meta name="factor-drill-build">, page.js and factor-drill.js by pushing
// "page.js TAG" and "factor-drill.js TAG" onto window.builds as they run, and factor-drill.wasm
// in a custom section "factor-drill-build" (see kRecordWasmBuild); its service worker is
// stamped again over it by the build's own script.
export function taggedBuild(tag) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `factor-drill-build-${tag}-`));
  fs.cpSync(siteDir, dir, {recursive: true});
  const index = path.join(dir, 'index.html');
  const html = fs.readFileSync(index, 'utf8');
  if (!html.includes('</head>')) throw new Error(`${index} has no </head>`);
  fs.writeFileSync(
      index, html.replace('</head>', `<meta name="factor-drill-build" content="${tag}"></head>`));
  for (const name of ['page.js', 'factor-drill.js']) {
    fs.appendFileSync(
        path.join(dir, name), `\n;(window.builds = window.builds || []).push('${name} ${tag}');\n`);
  }
  // A custom section: id 0, its size, its name's size, its name, its contents (all under 128
  // bytes, so each size is one byte of LEB128).
  const name = Buffer.from('factor-drill-build');
  const contents = Buffer.from(tag);
  fs.appendFileSync(path.join(dir, 'factor-drill.wasm'), Buffer.concat([
    Buffer.from([0, 1 + name.length + contents.length, name.length]), name, contents,
  ]));
  stampServiceWorker(dir, Object.keys(serviceWorkerDigests(siteDir)));
  return dir;
}

// Run in a page before its scripts (it has no free names): each WebAssembly module that the page
// instantiates pushes "factor-drill.wasm TAG" onto window.builds, TAG from its custom section
// "factor-drill-build" ("none" without one).
export function recordWasmBuild() {
  const record = (result) => {
    const module = result.module || result;
    const sections = WebAssembly.Module.customSections(module, 'factor-drill-build');
    const tag = sections.length ? new TextDecoder().decode(sections[0]) : 'none';
    (window.builds = window.builds || []).push(`factor-drill.wasm ${tag}`);
    return result;
  };
  for (const name of ['instantiateStreaming', 'instantiate']) {
    const original = WebAssembly[name];
    if (typeof original !== 'function') continue;
    WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(record);
  }
}

// Writes the service worker of the site in `dir` for its files `names`, with the build's own
// script, and bundles it with what it imports as the build does.
function stampServiceWorker(dir, names) {
  const webDir = path.join(repoRoot, 'host/web');
  const stamped = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-sw-')), 'sw.js');
  execFileSync('cmake', [
    `-DTEMPLATE=${webDir}/sw.js.in`, `-DOUTPUT=${stamped}`, `-DSITE=${dir}`,
    `-DFILES=${names.join(';')}`, '-P', `${webDir}/stamp_service_worker.cmake`
  ]);
  execFileSync('esbuild', [
    '--bundle', '--format=iife', '--charset=utf8', '--log-level=warning', stamped,
    `--outfile=${path.join(dir, 'sw.js')}`, '--allow-overwrite'
  ]);
  fs.rmSync(path.dirname(stamped), {recursive: true, force: true});
}

// The digests that the site's service worker in `dir` holds, by file name: the one object of
// file names and SHA-256 digests in its script, minified or not.
export function serviceWorkerDigests(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  return JSON.parse(text.match(/\{(?:\s*"[^"]+": ?"[0-9a-f]{64}",?)+\s*\}/)[0]);
}

// The name of the cache that the service worker in `dir` keeps for the site at `scopeUrl`.
export function cacheName(dir, scopeUrl) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  return `${scopeUrl} factor-drill ${text.match(/factor-drill ([0-9a-f]+)`/)[1]}`;
}

// Debian's Chromium, headless, with `extraArgs` on its command line. Its sandbox cannot start as
// root, the only case that drops it.
export function launch(extraArgs = []) {
  const args =
      [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), ...extraArgs];
  return chromium.launch({executablePath: chromiumPath, headless: true, args});
}

// Makes the page's clock read `fixedMs` at every call (run in the page, before its scripts: it
// has no free names).
function fixClock(fixedMs) {
  const RealDate = Date;
  class FixedDate extends RealDate {
    constructor(...args) {
      if (args.length === 0) {
        super(fixedMs);
      } else {
        super(...args);
      }
    }
    static now() { return fixedMs; }
  }
  globalThis.Date = FixedDate;
}

// A browser context whose clock reads kClockS seconds after midnight, UTC, at every call, or
// `clockS` seconds when given (a fraction too).
export async function fixedClockContext(browser, {clockS = kClockS, ...options} = {}) {
  const context = await browser.newContext({timezoneId: 'UTC', ...options});
  await context.addInitScript(fixClock, Date.UTC(2024, 3, 1) + Math.round(clockS * 1000));
  return context;
}

// Opens the site in a fresh context with the fixed clock, counting the tones the page starts in
// window.tonesStarted and its uncaught errors in `errors`; runs `body` on it, then closes both.
// The options are the context's, and `serveOptions` (see serve), `waitUntil` (the page's event
// that the opening waits for, 'load' unless told), `urlHost` (a host name to open the site by
// instead of 127.0.0.1, which the browser must map to it), `beforeGoto(page)` (run before the
// page is opened) and `clockS` (the clock, kClockS unless told).
export async function withSite(browser, dir, options, body) {
  const site = await openSite(browser, dir, options);
  try {
    await body(site);
  } finally {
    await site.close();
  }
}

async function openSite(
    browser, dir, {serveOptions, waitUntil = 'load', urlHost, beforeGoto, ...contextOptions} = {}) {
  const server = await serve(dir, serveOptions);
  const context = await fixedClockContext(browser, contextOptions);
  await context.addInitScript(() => {
    window.tonesStarted = 0;
    // Buffer sources have a start of their own; oscillators inherit the general one.
    for (const type of [AudioScheduledSourceNode, AudioBufferSourceNode]) {
      if (!Object.prototype.hasOwnProperty.call(type.prototype, 'start')) continue;
      const start = type.prototype.start;
      type.prototype.start = function(...args) {
        ++window.tonesStarted;
        return start.apply(this, args);
      };
    }
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (beforeGoto) await beforeGoto(page);
  await page.goto(urlHost ? server.url.replace('127.0.0.1', urlHost) : server.url, {waitUntil});
  return {
    server,
    context,
    page,
    errors,
    close: async () => {
      await context.close();
      await server.stop();
    },
  };
}

// The script that tests/web/engines.mjs puts ahead of the page's own in a copy of a site, for
// engines whose drivers cannot run a script before a page's (WebDriver over HTTP has no such
// call): the clock reads kClockS seconds after local midnight at every call, the tones started
// count in window.tonesStarted (and the loudest sample of each buffer played goes to
// window.tonePeaks), and uncaught errors and rejections gather in window.pageErrors. The page's
// query "without" names browser features to take away first, as older engines lack them:
// "?without=WebAssembly.instantiateStreaming,TransformStream".
const kInstrumentScript = `'use strict';
(() => {
  const without = new URLSearchParams(location.search).get('without');
  for (const name of without ? without.split(',') : []) {
    const parts = name.split('.');
    const owner = parts.slice(0, -1).reduce((object, part) => object[part], window);
    delete owner[parts.at(-1)];
  }
  (${fixClock})(new Date(2024, 3, 1, 0, 0, 0).getTime() + ${kClockS} * 1000);
  window.tonesStarted = 0;
  for (const type of [window.AudioScheduledSourceNode, window.AudioBufferSourceNode]) {
    if (!type || !Object.prototype.hasOwnProperty.call(type.prototype, 'start')) continue;
    const start = type.prototype.start;
    type.prototype.start = function(...args) {
      ++window.tonesStarted;
      if (this.buffer) {
        window.tonePeaks.push(
            this.buffer.getChannelData(0).reduce((peak, s) => Math.max(peak, Math.abs(s)), 0));
      }
      return start.apply(this, args);
    };
  }
  window.tonePeaks = [];
  window.pageErrors = [];
  window.addEventListener('error', (event) => window.pageErrors.push(String(event.message)));
  window.addEventListener(
      'unhandledrejection', (event) => window.pageErrors.push(String(event.reason)));
})();
`;
export const kInstrumentName = 'test-instrument.js';

// A copy of the site in `dir`, in a temporary folder, whose index.html runs kInstrumentScript
// first and whose service worker, stamped again by the build's own script, keeps that script
// too. Made once per folder.
const instrumented = new Map();
export function instrumentedSite(dir) {
  if (instrumented.has(dir)) return instrumented.get(dir);
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-instrumented-'));
  fs.cpSync(dir, copy, {recursive: true});
  fs.writeFileSync(path.join(copy, kInstrumentName), kInstrumentScript);
  const index = path.join(copy, 'index.html');
  const html = fs.readFileSync(index, 'utf8');
  const tag = '<script src="page.js" defer blocking="render"></script>';
  if (!html.includes(tag)) throw new Error(`${index} does not load page.js as ${tag}`);
  fs.writeFileSync(index, html.replace(tag, `<script src="${kInstrumentName}"></script>\n${tag}`));
  stampServiceWorker(copy, [...Object.keys(serviceWorkerDigests(dir)), kInstrumentName]);
  instrumented.set(dir, copy);
  process.on('exit', () => fs.rmSync(copy, {recursive: true, force: true}));
  return copy;
}

// 32-bit FNV-1a of the R, G, B bytes of RGBA pixels.
export function rgbHash(rgba) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < rgba.length; i += 4) {
    hash = Math.imul(hash ^ rgba[i], 16777619);
    hash = Math.imul(hash ^ rgba[i + 1], 16777619);
    hash = Math.imul(hash ^ rgba[i + 2], 16777619);
  }
  return hash >>> 0;
}

// The replay tool's waits for the keys, first wait first: each one's screen as RGBA pixels, the
// number of beeps so far, the mode ("key" or "line"), the keys offered at a key wait ("any" or
// [{key, meaning}]) and the screen in words, a string for each line; `clockS` seeds the drill.
export function replayWaits(keys, clockS = kClockS) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-replay-'));
  try {
    let output;
    try {
      output = execFileSync(
          replayTool, ['--clock', String(clockS), '--reading', '--png', dir, ...keys],
          {stdio: ['ignore', 'pipe', 'inherit'], encoding: 'utf8'});
    } catch (error) {
      // The tool ends with status 3 when the keys run out at a wait, 0 when the drill ended.
      if (error.status !== 3) throw error;
      output = error.stdout;
    }
    const waits = output.split('\n')
                      .filter((line) => line.startsWith('{"wait"'))
                      .map((line) => JSON.parse(line));
    return waits.map((wait) => ({
                       pixels: PNG.sync
                                   .read(fs.readFileSync(path.join(
                                       dir, `wait-${String(wait.wait).padStart(4, '0')}.png`)))
                                   .data,
                       beeps: wait.beeps,
                       mode: wait.mode,
                       prompt: wait.prompt,
                       keys: wait.keys,
                       reading: wait.reading,
                     }));
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The same hash of the canvas, computed in the page (rgbHash has no free names, so its text
// runs there as it is).
export const kCanvasHash = `(() => {
  const canvas = document.getElementById('screen');
  return (${rgbHash})(
      canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
})()`;

// The round's progress beside the screen as the page shows it, computed in the page: its text
// ('' when it is out of sight), its box, the canvas's, its font size, its contrast against the
// page's black, and whether it lies inside the page, clear of the canvas, of every button that
// shows and of the caption's words. The rest of the page makes it (waitForRest). (No free names,
// so that every engine's driver can run it.)
export const kProgressSeen = `(() => {
  const element = document.getElementById('progress');
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
  };
  const meets = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
      a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  const seen = (e) => getComputedStyle(e).visibility === 'visible' &&
      getComputedStyle(e).display !== 'none' && e.getClientRects().length > 0;
  const style = getComputedStyle(element);
  const shown = style.visibility === 'visible';
  const at = box(element);
  const canvas = box(document.getElementById('screen'));
  const page = document.documentElement;
  const luminance = (css) => {
    const [r, g, b] = css.match(/[0-9.]+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const lighter = luminance(style.color);
  const darker = luminance(getComputedStyle(document.body).backgroundColor);
  const others = [...document.querySelectorAll('button')].filter(seen)
      .concat([...document.querySelectorAll('#caption > p')].filter(seen));
  return {
    text: shown ? element.textContent : '',
    box: at,
    canvas,
    fontPx: parseFloat(style.fontSize),
    contrast: (lighter + 0.05) / (darker + 0.05),
    inside: at.left >= -0.5 && at.top >= -0.5 && at.right <= page.scrollWidth + 0.5 &&
        at.bottom <= Math.max(page.scrollHeight, document.body.scrollHeight) + 0.5 &&
        at.right <= window.innerWidth + 0.5,
    clear: !meets(at, canvas) && others.every((e) => !meets(at, box(e))),
  };
})()`;

// Resolves once the rest of the page has come: the tools, the pad, the tally, the screen's fit,
// the caption, the mirror, answer mode and the round's progress. The page's first script loads
// it after the program's first frame, so that a test that looks at those parts waits for it.
export function waitForRest(page) {
  return page.waitForFunction(() => !document.body.classList.contains('arriving'));
}

// Resolves once the drill waits for `kind`, "key" or "line", as the page's bridge knows it.
export async function waitForWait(page, kind) {
  await page.waitForFunction((k) => window.Page !== undefined && Page.waiting() === k, kind);
}

// The texts of the pad's buttons that can be seen now.
export function visibleButtons(page) {
  return page.locator('#pad button').evaluateAll((buttons) => buttons
      .filter((b) => getComputedStyle(b).visibility === 'visible').map((b) => b.textContent));
}

// The canvas's pixels, RGBA.
export async function canvasPixels(page) {
  const values = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
  });
  return Uint8Array.from(values);
}

// Waits until the canvas shows exactly `expected` (RGBA). On a time-out, says how many pixels
// differ and where the first one is, and keeps both pictures in a temporary folder.
export async function waitForScreen(page, expected, label, timeoutMs = 5000) {
  const want = rgbHash(expected);
  try {
    await page.waitForFunction(`${kCanvasHash} === ${want}`, null, {timeout: timeoutMs});
  } catch (error) {
    throw screenMismatch(label, expected, await canvasPixels(page));
  }
}

// The error of a canvas that shows `actual` where `expected` was awaited (both RGBA): how many
// pixels differ and where the first one is, with both pictures kept in a temporary folder.
export function screenMismatch(label, expected, actual) {
  let differing = 0;
  let first = -1;
  for (let i = 0; i < expected.length; i += 4) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
        actual[i + 2] !== expected[i + 2]) {
      if (first < 0) first = i / 4;
      ++differing;
    }
  }
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'factor-drill-web-'));
  for (const [name, data] of [['expected', expected], ['actual', actual]]) {
    const png = new PNG({width: kWidthPx, height: kHeightPx});
    png.data = Buffer.from(data);
    fs.writeFileSync(path.join(dir, `${name}.png`), PNG.sync.write(png));
  }
  return new Error(
      `${label}: the canvas differs from the replay's screen in ${differing} pixels` +
      (first >= 0 ? `, first at (${first % kWidthPx}, ${Math.floor(first / kWidthPx)})` : '') +
      `; pictures in ${dir}`);
}
