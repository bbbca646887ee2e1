// One way to drive the page in each of the three browser engines, so that one test runs in all
// of them: Debian's Chromium (through playwright-core), Debian's Firefox ESR (through
// puppeteer-core over WebDriver BiDi) and WebKitGTK's MiniBrowser (through WebKitWebDriver, plain
// WebDriver over HTTP, on a virtual display of its own). Each engine opens tabs; a tab goes to a
// URL, runs an expression, presses keys, taps or clicks an element, resizes its viewport and
// takes a picture of it (a PNG); in Chromium and Firefox it also counts the buttons that
// assistive technology finds by a name (buttonsNamed; WebKit's driver has no such query).
//
//   const engine = await startEngine('webkit');
//   const tab = await engine.open(url, {width: 360, height: 640});
//   await tab.press('1'); await tab.press('Control+v');
//   await tab.tap('#pad button[data-key="Enter"]');
//   const text = await tab.evaluate('document.title');
//   await tab.close(); await engine.close();
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import {chromium} from 'playwright-core';
import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

import {chromiumPath, kCanvasHash, rgbHash, screenMismatch} from './lib.mjs';

// The engines by the names the tests use, and the browser each one drives.
export const kEngineNames = ['chromium', 'firefox', 'webkit'];
const kFirefoxPath = process.env.FIREFOX || '/usr/bin/firefox-esr';
const kWebKitDriver = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const kMiniBrowser =
    process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// The viewport a tab opens with unless told: a tablet lying, a small PC.
export const kDefaultViewport = {width: 1024, height: 768};
// How long a driver gets to start before it is given up with a message.
const kDriverStartMs = 20000;

// The engines the tests run in: all three, or those named in FACTOR_DRILL_ENGINES
// ("webkit,firefox").
export function engineNames() {
  const wanted = process.env.FACTOR_DRILL_ENGINES;
  if (!wanted) return kEngineNames;
  return wanted.split(',').map((name) => name.trim()).filter((name) => kEngineNames.includes(name));
}

// Starts the engine called `name`. A driver that cannot start fails with a message that says which
// one and what to install.
export async function startEngine(name) {
  const starts = {chromium: startChromium, firefox: startFirefox, webkit: startWebKit};
  try {
    return await starts[name]();
  } catch (error) {
    const hint = {
      chromium: `${chromiumPath} (Debian's chromium)`,
      firefox: `${kFirefoxPath} (Debian's firefox-esr) through puppeteer-core`,
      webkit: `${kWebKitDriver} and ${kMiniBrowser} under Xvfb (Debian's webkit2gtk-driver, xvfb)`,
    }[name];
    throw new Error(
        `${name}: the browser or its driver did not start: ${hint}; ` +
        `tools/install-deps.sh web installs them.\n  ${error.message}`);
  }
}

// The JavaScript key names the tests use, as WebDriver's key codes.
const kWebDriverKeys = {
  Enter: '\uE007',
  Backspace: '\uE003',
  Escape: '\uE00C',
  Tab: '\uE004',
  Control: '\uE009',
  Shift: '\uE008',
};

// Presses `chord` ("1", "Enter", "Control+v": keys held in turn, let go in reverse) through a
// driver's `down` and `up` of one key.
async function pressChord(chord, down, up) {
  const keys = chord.split('+');
  for (const key of keys) await down(key);
  for (const key of keys.reverse()) await up(key);
}

// The centre of the element `selector` in viewport coordinates, or a thrown error naming it.
const centreOf = (selector) => `(() => {
  const element = document.querySelector(${JSON.stringify(selector)});
  if (!element) return null;
  const box = element.getBoundingClientRect();
  return {x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2)};
})()`;

// What every tab offers above its engine's own few calls: waiting for an expression to hold, and
// the centre of an element.
function withCommon(tab) {
  // Polls `expression` until it is truthy; on a time-out, says which wait it was.
  tab.waitFor = async (expression, {timeoutMs = 5000, label = expression} = {}) => {
    const endMs = Date.now() + timeoutMs;
    for (;;) {
      let value;
      try {
        value = await tab.evaluate(expression);
      } catch (error) {
        // A page that is navigating has no document to ask for a moment.
        if (Date.now() > endMs) throw error;
      }
      if (value) return value;
      if (Date.now() > endMs) throw new Error(`${tab.engine}: timed out waiting for ${label}`);
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
  };
  tab.centre = async (selector) => {
    const point = await tab.evaluate(centreOf(selector));
    if (!point) throw new Error(`${tab.engine}: no element ${selector}`);
    return point;
  };
  return tab;
}

// Chromium: each tab in a browser context of its own, with touch.
async function startChromium() {
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await chromium.launch({executablePath: chromiumPath, headless: true, args});
  return {
    name: 'chromium',
    version: `Chromium ${browser.version()}`,
    touch: true,
    async open(url, viewport = kDefaultViewport) {
      const context = await browser.newContext({viewport, hasTouch: true});
      const page = await context.newPage();
      await page.goto(url);
      return withCommon({
        engine: 'chromium',
        evaluate: (expression) => page.evaluate(expression),
        goto: (to) => page.goto(to).then(() => {}),
        reload: () => page.reload().then(() => {}),
        press: (key) => page.keyboard.press(key),
        tap: (selector) => page.locator(selector).tap(),
        click: (selector) => page.locator(selector).click(),
        buttonsNamed: (name) => page.getByRole('button', {name, exact: true}).count(),
        resize: (width, height) => page.setViewportSize({width, height}),
        screenshot: () => page.screenshot(),
        close: () => context.close(),
      });
    },
    close: () => browser.close(),
  };
}

// Firefox ESR over WebDriver BiDi, headless: each tab in a user context of its own; taps are
// touch actions.
async function startFirefox() {
  if (!fs.existsSync(kFirefoxPath)) throw new Error(`${kFirefoxPath} is missing`);
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: kFirefoxPath,
    protocol: 'webDriverBiDi',
    headless: true,
    timeout: kDriverStartMs,
    defaultViewport: null,
  });
  return {
    name: 'firefox',
    version: (await browser.version()).replace(/^firefox\//i, 'Firefox '),
    touch: true,
    async open(url, viewport = kDefaultViewport) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(viewport);
      await page.goto(url);
      const element = async (selector) => {
        const found = await page.$(selector);
        if (!found) throw new Error(`firefox: no element ${selector}`);
        return found;
      };
      return withCommon({
        engine: 'firefox',
        evaluate: (expression) => page.evaluate(expression),
        goto: (to) => page.goto(to).then(() => {}),
        reload: () => page.reload().then(() => {}),
        press: (chord) => pressChord(
            chord, (key) => page.keyboard.down(key), (key) => page.keyboard.up(key)),
        tap: async (selector) => (await element(selector)).tap(),
        click: async (selector) => (await element(selector)).click(),
        // (The accessibility tree's names, through BiDi's accessibility locator.)
        buttonsNamed: async (name) => (await page.$$(`aria/${name}[role="button"]`)).length,
        resize: (width, height) => page.setViewport({width, height}),
        screenshot: async () => Buffer.from(await page.screenshot()),
        close: () => context.close(),
      });
    },
    close: () => browser.close(),
  };
}

// A free TCP port on 127.0.0.1.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts Xvfb on the first free display; resolves to {display, stop}.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const args = ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'];
    const xvfb = spawn('Xvfb', args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
    let stderr = '';
    xvfb.stderr.on('data', (data) => { stderr += data; });
    xvfb.on('error', (error) => reject(new Error(`Xvfb: ${error.message}`)));
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${stderr.trim()}`)));
    let number = '';
    xvfb.stdio[3].on('data', (data) => {
      number += data;
      if (number.includes('\n')) {
        resolve({display: `:${number.trim()}`, stop: () => xvfb.kill()});
      }
    });
  });
}

// WebKitGTK's MiniBrowser through WebKitWebDriver on a virtual display. MiniBrowser runs full
// screen, so that its window holds the page alone and the window's size is the viewport's; each
// tab is a WebDriver session (a MiniBrowser) of its own. WebKitGTK delivers WebDriver's touch
// actions as mouse events, so a tap is a pointer press of the mouse: the page takes both through
// the same pointer events.
async function startWebKit() {
  for (const file of [kWebKitDriver, kMiniBrowser]) {
    if (!fs.existsSync(file)) throw new Error(`${file} is missing`);
  }
  const xvfb = await startXvfb();
  const port = await freePort();
  const driver = spawn(kWebKitDriver, [`--port=${port}`], {
    env: {...process.env, DISPLAY: xvfb.display},
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverLog = '';
  driver.stderr.on('data', (data) => { driverLog += data; });
  const base = `http://127.0.0.1:${port}`;
  const stop = () => {
    driver.kill();
    xvfb.stop();
  };
  async function call(method, urlPath, body) {
    const response = await fetch(`${base}${urlPath}`, {
      method,
      headers: {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      const {error, message} = answer.value || {};
      throw new Error(`webkit: ${method} ${urlPath}: ${error}: ${message}`);
    }
    return answer.value;
  }
  const endMs = Date.now() + kDriverStartMs;
  for (;;) {
    try {
      if ((await call('GET', '/status')).ready) break;
    } catch (error) {
      if (driver.exitCode !== null || Date.now() > endMs) {
        stop();
        throw new Error(`WebKitWebDriver did not answer: ${driverLog.trim() || error.message}`);
      }
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  let version = 'WebKitGTK';
  return {
    name: 'webkit',
    get version() { return version; },
    touch: false,
    async open(url, viewport = kDefaultViewport) {
      const session = await call('POST', '/session', {
        capabilities: {
          alwaysMatch: {
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': {
              binary: kMiniBrowser,
              args: ['--automation', '--full-screen'],
            },
          },
        },
      });
      version = `WebKitGTK ${session.capabilities.browserVersion}`;
      const at = (rest) => `/session/${session.sessionId}${rest}`;
      const pointer = (selector) => async () => {
        const {x, y} = await tab.centre(selector);
        await call('POST', at('/actions'), {
          actions: [{
            type: 'pointer',
            id: 'mouse',
            parameters: {pointerType: 'mouse'},
            actions: [
              {type: 'pointerMove', x, y, origin: 'viewport'},
              {type: 'pointerDown', button: 0},
              {type: 'pointerUp', button: 0},
            ],
          }],
        });
      };
      const tab = withCommon({
        engine: 'webkit',
        // Runs as an async script, so that an expression may give a promise.
        evaluate: async (expression) => {
          const answer = await call('POST', at('/execute/async'), {
            script: `const done = arguments[arguments.length - 1];
                     Promise.resolve().then(() => (${expression})).then(
                         (value) => done({value: value === undefined ? null : value}),
                         (error) => done({error: String(error)}));`,
            args: [],
          });
          if (answer.error !== undefined) throw new Error(`webkit: ${answer.error}`);
          return answer.value;
        },
        goto: (to) => call('POST', at('/url'), {url: to}).then(() => {}),
        reload: () => call('POST', at('/refresh'), {}).then(() => {}),
        press: async (chord) => {
          const actions = [];
          await pressChord(
              chord, (key) => actions.push({type: 'keyDown', value: kWebDriverKeys[key] || key}),
              (key) => actions.push({type: 'keyUp', value: kWebDriverKeys[key] || key}));
          return call('POST', at('/actions'), {actions: [{type: 'key', id: 'keyboard', actions}]});
        },
        tap: (selector) => pointer(selector)(),
        click: (selector) => pointer(selector)(),
        resize: (width, height) => call('POST', at('/window/rect'), {width, height}),
        screenshot: async () => Buffer.from(await call('GET', at('/screenshot')), 'base64'),
        close: () => call('DELETE', at('')).catch(() => {}),
      });
      await tab.resize(viewport.width, viewport.height);
      await tab.goto(url);
      return tab;
    },
    close: async () => stop(),
  };
}

// The canvas's pixels as RGBA, read through a PNG data URL (a short string in every driver,
// where the raw pixels would be over a million numbers).
export async function tabCanvasPixels(tab) {
  const url = await tab.evaluate('document.getElementById("screen").toDataURL("image/png")');
  return PNG.sync.read(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')).data;
}

// Waits until the rest of the page has come to `tab` (waitForRest in lib.mjs).
export function waitForTabRest(tab) {
  return tab.waitFor('!document.body.classList.contains("arriving")',
                     {label: 'the rest of the page'});
}

// Waits until the canvas of `tab` shows exactly `expected` (RGBA), comparing hashes in the page;
// on a time-out, says how it differs (screenMismatch in lib.mjs).
export async function waitForTabScreen(tab, expected, label, timeoutMs = 5000) {
  try {
    await tab.waitFor(`${kCanvasHash} === ${rgbHash(expected)}`, {timeoutMs, label});
  } catch (error) {
    throw screenMismatch(`${tab.engine}: ${label}`, expected, await tabCanvasPixels(tab));
  }
}
