// The page against broken deploys and networks, in Debian's Chromium: a program that cannot start
// says so and starts afresh from the server, an update caught half-way heals, two builds on one
// origin keep their own caches, and the page runs under a strict Content-Security-Policy.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {
  cacheName,
  fixedClockContext,
  launch,
  recordWasmBuild,
  replayWaits,
  secondBuild,
  serve,
  siteDir,
  taggedBuild,
  waitForScreen,
  withSite,
} from './lib.mjs';

// How long the page waits for bytes of its WebAssembly (page/loading.js) and for its script to
// arrive (page/boot.js) before it gives up, and the slack on top that the message has to appear in.
const kStallMs = 10000;
const kScriptTimeoutMs = 20000;
const kSlackMs = 5000;
const kCannotGoOn = 'プログラムを続けられません。';

let browser;
let otherBuild;
before(async () => {
  browser = await launch();
  otherBuild = secondBuild();
});
after(async () => {
  await browser?.close();
  if (otherBuild) fs.rmSync(otherBuild, {recursive: true, force: true});
});

// The fault dialog's text once it shows, within `timeoutMs`.
async function faultText(page, timeoutMs) {
  await page.getByRole('dialog').waitFor({timeout: timeoutMs});
  return page.locator('#fault-text').textContent();
}

// The names of the caches that the page's origin holds.
function cacheNames(page) {
  return page.evaluate(() => caches.keys());
}

// Waits until `check` (async, as the page's promises are) is true; `what` names it on time-out.
async function until(check, what, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Waits until the page's service worker is active and no other is being installed.
function settledWorker(page) {
  return until(() => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return Boolean(registration && registration.active && !registration.installing &&
                   !registration.waiting && navigator.serviceWorker.controller !== null);
  }), 'the service worker to settle');
}

// Waits until the page's origin holds exactly the caches `names`.
function waitForCaches(page, names) {
  const want = JSON.stringify([...names].sort());
  return until(
      async () => JSON.stringify((await cacheNames(page)).sort()) === want, `the caches ${want}`);
}

// Serves the site at /a/ and the second build at /b/ of one origin, opens both in `order` in
// one page, each until its service worker has settled, and runs `body` with the server and page.
async function withTwoBuilds(order, body) {
  const menu = replayWaits([])[0].pixels;
  const server = await serve({'/a/': siteDir, '/b/': otherBuild});
  const context = await fixedClockContext(browser);
  try {
    const page = await context.newPage();
    for (const folder of order) {
      await page.goto(`${server.url}${folder}/`);
      await waitForScreen(page, menu, `/${folder}/ online`);
      await settledWorker(page);
    }
    await body(server, page);
  } finally {
    await context.close();
    await server.stop();
  }
}

describe('a page that cannot start', () => {
  const script = fs.readFileSync(path.join(siteDir, 'factor-drill.js'));
  const wasmBytes = fs.statSync(path.join(siteDir, 'factor-drill.wasm')).size;
  const kCases = [
    {label: 'factor-drill.js missing', missing: ['factor-drill.js']},
    {label: 'factor-drill.wasm missing', missing: ['factor-drill.wasm']},
    {label: 'factor-drill.js cut in half', faults: {'factor-drill.js': {cut: script.length >> 1}}},
    // Cut where a statement ends: the script runs without an error, but not to its end.
    {
      label: 'factor-drill.js cut before its last statement',
      faults: {'factor-drill.js': {cut: script.lastIndexOf('Page.scriptArrived')}},
    },
    {label: 'factor-drill.js empty', faults: {'factor-drill.js': {cut: 0}}},
    {label: 'factor-drill.js reset half-way', faults: {'factor-drill.js': 'reset'}},
    {
      label: 'factor-drill.js stalled half-way',
      faults: {'factor-drill.js': 'stall'},
      timeoutMs: kScriptTimeoutMs + kSlackMs,
    },
    {label: 'factor-drill.wasm cut in half', faults: {'factor-drill.wasm': {cut: wasmBytes >> 1}}},
    {label: 'factor-drill.wasm reset half-way', faults: {'factor-drill.wasm': 'reset'}},
    {
      label: 'factor-drill.wasm stalled half-way',
      faults: {'factor-drill.wasm': 'stall'},
      timeoutMs: kStallMs + kSlackMs,
    },
  ];
  for (const {label, missing = [], faults = {}, timeoutMs = kSlackMs} of kCases) {
    test(`says so, plainly, with ${label}, and "もう一度" starts afresh`, async () => {
      // A stalled file holds the page's load event back: the page is taken as soon as it opens.
      const options = {serveOptions: {missing, faults}, waitUntil: 'commit'};
      await withSite(browser, siteDir, options, async (site) => {
        const {page} = site;
        const text = await faultText(page, timeoutMs);
        assert.ok(text.startsWith(`${kCannotGoOn}\n`), `fault text: ${JSON.stringify(text)}`);
        assert.doesNotMatch(text, /[A-Za-z]/, 'a message in plain Japanese');
        const retry = page.getByRole('dialog').getByRole('button', {name: 'もう一度'});
        assert.ok(await retry.isVisible());
        // The server is fixed: "もう一度" loads the whole program.
        site.server.state.missing = [];
        site.server.state.faults = {};
        await retry.click();
        await waitForScreen(page, replayWaits([])[0].pixels, 'the menu after もう一度');
        assert.equal(await page.locator('#fault').evaluate((d) => d.open), false);
      });
    });
  }

  test('"もう一度" clears the caches and the service worker of its own site only', async () => {
    await withTwoBuilds(['b', 'a'], async (server, page) => {
      // The program of /a/ breaks: its page still opens from its cache, so it is made to fail.
      await page.evaluate(() => Page.parts.boot.fail('load', 'a test'));
      server.state.requests = [];
      await page.getByRole('dialog').getByRole('button', {name: 'もう一度'}).click();
      await waitForScreen(page, replayWaits([])[0].pixels, 'the menu of /a/ afresh');
      // The page came from the server, not from the cache of /a/; /b/ keeps its cache and its
      // service worker.
      assert.ok(server.state.requests.includes('/a/'), JSON.stringify(server.state.requests));
      const names = await cacheNames(page);
      assert.ok(names.includes(cacheName(otherBuild, `${server.url}b/`)), JSON.stringify(names));
      const scopes = await page.evaluate(
          async () => (await navigator.serviceWorker.getRegistrations()).map((r) => r.scope));
      assert.ok(scopes.includes(`${server.url}b/`), JSON.stringify(scopes));
    });
  });
});

describe('the service worker', () => {
  test('heals an update caught half-way on the next load once the server is fixed', async () => {
    const menu = replayWaits([])[0].pixels;
    await withSite(browser, siteDir, {}, async (site) => {
      const {page, server} = site;
      const firstCache = cacheName(siteDir, server.url);
      const secondCache = cacheName(otherBuild, server.url);
      await waitForScreen(page, menu, 'the first build online');
      await settledWorker(page);
      assert.deepEqual(await cacheNames(page), [firstCache]);

      // The second build arrives half-way: its factor-drill.js is cut short.
      const script = fs.readFileSync(path.join(otherBuild, 'factor-drill.js'));
      server.state.mounts = {'/': otherBuild};
      server.state.faults = {'factor-drill.js': {cut: script.length >> 1}};
      await page.reload();
      await waitForScreen(page, menu, 'the first build during the broken deploy');
      await page.evaluate(async () => {
        // The update's installation fails: its promise may say so, the page need not.
        await (await navigator.serviceWorker.getRegistration()).update().catch(() => {});
      });
      await settledWorker(page);
      assert.deepEqual(await cacheNames(page), [firstCache], 'the broken build is not kept');

      // The server is fixed: the next load installs the second build, the one after shows it.
      server.state.faults = {};
      await page.reload();
      await waitForScreen(page, menu, 'the page once the server is fixed');
      await waitForCaches(page, [secondCache]);
      await settledWorker(page);
      await server.stop();
      await page.reload();
      await waitForScreen(page, menu, 'the second build offline');
      assert.ok(
          await page.evaluate(
              () => new XMLSerializer().serializeToString(document).includes('the second build')),
          'the second build\'s page');
      assert.deepEqual(site.errors, []);
    });
  });

  test('runs one whole build at every load across a whole deploy and one with a file missing',
       async () => {
         const menu = replayWaits([])[0].pixels;
         // (Tagged in every file, its WebAssembly too: a third build whose missing .wasm were
         // the second's byte for byte would be whole from the browser's cache, and kept.)
         const thirdBuild = taggedBuild('the third build');
         // The build that the page shows: its index.html's mark, or "the first build".
         const shown = (page) => page.evaluate(() => {
           const text = new XMLSerializer().serializeToString(document);
           return ['the second build', 'the third build'].find((m) => text.includes(m)) ||
               'the first build';
         });
         try {
           await withSite(browser, siteDir, {}, async (site) => {
             const {page, server} = site;
             await waitForScreen(page, menu, 'the first build');
             await settledWorker(page);
             // The second build, whole: a load shows one build or the other, never a mix, and the
             // next shows the second.
             server.state.mounts = {'/': otherBuild};
             await page.reload();
             await waitForScreen(page, menu, 'during the second build\'s install');
             await waitForCaches(page, [cacheName(otherBuild, server.url)]);
             await settledWorker(page);
             await page.reload();
             await waitForScreen(page, menu, 'the second build');
             assert.equal(await shown(page), 'the second build');
             // The third build with its WebAssembly missing: it is never kept, and every load
             // runs the second build whole, online and offline.
             server.state.mounts = {'/': thirdBuild};
             server.state.missing = ['factor-drill.wasm'];
             for (let load = 0; load < 2; ++load) {
               await page.reload();
               await waitForScreen(page, menu, `load ${load + 1} with the third build broken`);
               assert.equal(await shown(page), 'the second build');
               await page.evaluate(async () => {
                 await (await navigator.serviceWorker.getRegistration()).update().catch(() => {});
               });
               await settledWorker(page);
               assert.deepEqual(await cacheNames(page), [cacheName(otherBuild, server.url)]);
             }
             await server.stop();
             await page.reload();
             await waitForScreen(page, menu, 'the second build offline');
             assert.equal(await shown(page), 'the second build');
             assert.deepEqual(site.errors, []);
           });
         } finally {
           fs.rmSync(thirdBuild, {recursive: true, force: true});
         }
       });

  test('fills its cache again when a file is lost from it, with the whole file only', async () => {
    const menu = replayWaits([])[0].pixels;
    await withSite(browser, siteDir, {}, async (site) => {
      const {page, server} = site;
      const wasmUrl = `${server.url}factor-drill.wasm`;
      await waitForScreen(page, menu, 'the menu online');
      await settledWorker(page);
      const held = () => page.evaluate(
          async (url) => Boolean(await caches.match(url, {cacheName: (await caches.keys())[0]})),
          wasmUrl);
      await page.evaluate(
          async (url) => (await caches.open((await caches.keys())[0])).delete(url), wasmUrl);
      // The server has it cut short: the page says so, and the cache does not keep it.
      const wasmBytes = fs.statSync(path.join(siteDir, 'factor-drill.wasm')).size;
      server.state.faults = {'factor-drill.wasm': {cut: wasmBytes >> 1}};
      await page.reload();
      await faultText(page, kSlackMs);
      assert.equal(await held(), false, 'a cut file is kept');
      // Whole again: the page opens, and keeps the file for the next time without a network.
      server.state.faults = {};
      await page.reload();
      await waitForScreen(page, menu, 'the menu with the whole file');
      await until(held, 'the whole file to be kept again');
      await server.stop();
      await page.reload();
      await waitForScreen(page, menu, 'the menu offline');
    });
  });

  test('keeps a cache for each of two builds on one origin, and both open offline', async () => {
    const menu = replayWaits([])[0].pixels;
    await withTwoBuilds(['a', 'b'], async (server, page) => {
      assert.deepEqual((await cacheNames(page)).sort(), [
        cacheName(siteDir, `${server.url}a/`),
        cacheName(otherBuild, `${server.url}b/`),
      ].sort());
      await server.stop();
      for (const folder of ['a', 'b', 'a']) {
        await page.goto(`${server.url}${folder}/`);
        await waitForScreen(page, menu, `/${folder}/ offline`);
      }
    });
  });
});

describe('a device without room to keep the site', () => {
  // A storage quota too small for the site's files (Chromium's own setting for an origin): the
  // service worker cannot keep them.
  test('runs the drill online and says once that it cannot be kept offline', async () => {
    const waits = replayWaits(['1']);
    for (const quotaBytes of [20000, null]) {
      const server = await serve(siteDir);
      const context = await fixedClockContext(browser);
      try {
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        if (quotaBytes !== null) {
          const cdp = await context.newCDPSession(page);
          await cdp.send('Storage.overrideQuotaForOrigin',
                         {origin: server.url.replace(/\/$/, ''), quotaSize: quotaBytes});
        }
        await page.goto(server.url);
        await waitForScreen(page, waits[0].pixels, 'the menu');
        const note = page.locator('#note');
        if (quotaBytes === null) {
          await settledWorker(page);
          assert.equal(await note.isHidden(), true, 'a note with room to keep the site');
          continue;
        }
        await note.waitFor({state: 'visible'});
        assert.equal(await note.textContent(),
                     'この端末の空きが足りないため、オフラインで使えるようには保存できません。');
        // Nothing kept in part, and the drill goes on.
        await until(async () => (await cacheNames(page)).length === 0, 'no cache');
        await page.keyboard.press('1');
        await waitForScreen(page, waits[1].pixels, 'the count prompt');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
        await server.stop();
      }
    }
  });
});

describe('the worksheet page offline', () => {
  const kSheetFiles =
      ['sheet.html', 'sheet.css', 'sheet.js', 'factor-drill-sheet.js', 'factor-drill-sheet.wasm'];
  // The worksheet's files that the page's cache holds.
  function keptSheetFiles(page, url) {
    return page.evaluate(async ([names, base]) => {
      const cache = await caches.open((await caches.keys())[0]);
      const kept = await Promise.all(names.map((name) => cache.match(new URL(name, base).href)));
      return names.filter((name, i) => kept[i] !== undefined);
    }, [kSheetFiles, url]);
  }

  // A first visit fetches and keeps the drill's page alone; the worksheet's files are kept once
  // `act` has run on the drill's page, and the worksheet then opens without a network.
  const kCases = [
    {
      label: 'once it has been opened',
      act: async (page, url) => {
        await page.goto(`${url}sheet.html?level=2&count=5&set=7`);
        await page.locator('#sheet').waitFor();
        await page.goto(url);
      },
    },
    {label: 'once the pointer is on its link', act: (page) => page.hover('#set-sheet')},
    {label: 'once the drill has been idle for 20 s', act: (page) => page.waitForTimeout(20000)},
  ];
  for (const {label, act} of kCases) {
    test(`keeps the worksheet's files ${label}, not at a first visit`, async () => {
      const menu = replayWaits([])[0].pixels;
      await withSite(browser, siteDir, {}, async (site) => {
        const {page, server} = site;
        await waitForScreen(page, menu, 'the first visit');
        await settledWorker(page);
        assert.deepEqual(await keptSheetFiles(page, server.url), []);
        const asked = server.state.requests.filter((p) => kSheetFiles.includes(p.slice(1)));
        assert.deepEqual(asked, [], 'the first visit fetched the worksheet');
        await act(page, server.url);
        await until(async () => (await keptSheetFiles(page, server.url)).length === 5,
                    'the worksheet\'s files to be kept');
        await server.stop();
        await page.goto(`${server.url}sheet.html?level=2&count=5&set=7`);
        await page.locator('#sheet').waitFor();
        assert.equal(await page.locator('#sheet .problems li').count(), 5);
        assert.deepEqual(site.errors, []);
      });
    });
  }
});

describe('the service worker across versions of the site', () => {
  const builds = {};
  before(() => {
    for (const tag of ['1', '2', '3']) builds[tag] = taggedBuild(tag);
  });
  after(() => {
    for (const dir of Object.values(builds)) fs.rmSync(dir, {recursive: true, force: true});
  });

  // Which build each part of the page came from: ['1', '1', '1', '1'] for a whole build 1.
  function pageBuilds(page) {
    return page.evaluate(() => [
      document.querySelector('meta[name="factor-drill-build"]')?.content ?? 'none',
      ...['page.js', 'factor-drill.js', 'factor-drill.wasm'].map((name) => {
        const tags = (window.builds || []).filter((entry) => entry.startsWith(`${name} `));
        return tags.length === 1 ? tags[0].slice(name.length + 1) : `${tags.length} of ${name}`;
      }),
    ]);
  }

  // Until the page shows its first frame or its fault dialog: which of them.
  async function outcome(page) {
    await page.waitForFunction(() => document.getElementById('fault').open ||
                                   performance.getEntriesByName('first-frame').length > 0);
    return page.evaluate(() => (document.getElementById('fault').open ? 'fault' : 'frame'));
  }

  // Build 1 kept; build 2 deployed whole while a page of build 1 is still starting (its cache
  // lost `file`, which the server holds back until build 2's worker has installed and
  // activated); then build 3 deployed with a file missing. Each load runs one whole build, or
  // says that it cannot start and starts afresh whole.
  for (const file of ['factor-drill.js', 'factor-drill.wasm']) {
    test(`never mixes two builds, with ${file} held back while a new one activates`, async () => {
      const menu = replayWaits([])[0].pixels;
      const server = await serve(builds['1']);
      const context = await fixedClockContext(browser);
      await context.addInitScript(recordWasmBuild);
      try {
        const page = await context.newPage();
        await page.goto(server.url);
        await waitForScreen(page, menu, 'build 1 online');
        await settledWorker(page);
        assert.deepEqual(await pageBuilds(page), ['1', '1', '1', '1']);
        const firstCache = cacheName(builds['1'], server.url);
        const secondCache = cacheName(builds['2'], server.url);
        await page.evaluate(async ([cache, url]) => (await caches.open(cache)).delete(url),
                            [firstCache, `${server.url}${file}`]);

        let release;
        server.state.held = {[file]: new Promise((resolve) => { release = resolve; })};
        server.state.mounts = {'/': builds['2']};
        server.state.requests = [];
        const reload = page.reload({waitUntil: 'commit'});
        await until(() => server.state.requests.includes(`/${file}`), `the request for ${file}`);
        // Build 2's worker starts its installation while the page waits (the browser holds
        // its own look for an update back until the page has loaded: another tab of the site
        // looks); it activates once build 1's worker has answered the page.
        const other = await context.newPage();
        await other.goto(`${server.url}manifest.webmanifest`);
        await other.evaluate(() => navigator.serviceWorker.getRegistration().then(
                                 (registration) => { registration.update().catch(() => {}); }));
        await until(() => ['/sw.js', '/index.html'].every((p) => server.state.requests.includes(p)),
                    'build 2\'s worker to install');
        await other.close();
        release();
        await reload;
        // The reload went through build 1's worker: the server never saw the page itself.
        assert.ok(!server.state.requests.includes('/'), JSON.stringify(server.state.requests));
        assert.ok(await page.evaluate(
            () => performance.getEntriesByType('navigation')[0].workerStart > 0));
        if (await outcome(page) === 'fault') {
          const text = await page.locator('#fault-text').textContent();
          assert.ok(text.startsWith(`${kCannotGoOn}\n`), `fault text: ${JSON.stringify(text)}`);
          await page.getByRole('dialog').getByRole('button', {name: 'もう一度'}).click();
          await waitForScreen(page, menu, 'build 2 after もう一度');
          assert.deepEqual(await pageBuilds(page), ['2', '2', '2', '2']);
        } else {
          const tags = await pageBuilds(page);
          assert.ok(tags.every((tag) => tag === tags[0]), `a page of builds ${tags}`);
          await waitForScreen(page, menu, `build ${tags[0]}`);
        }
        await settledWorker(page);
        await page.reload();
        await waitForScreen(page, menu, 'build 2 from its cache');
        assert.deepEqual(await pageBuilds(page), ['2', '2', '2', '2']);
        await waitForCaches(page, [secondCache]);

        // Build 3 arrives without its factor-drill.wasm: build 2 stays, whole, online and off.
        server.state.mounts = {'/': builds['3']};
        server.state.missing = ['factor-drill.wasm'];
        for (const label of ['during the broken deploy', 'once its update failed']) {
          await page.reload();
          await waitForScreen(page, menu, `build 2 ${label}`);
          assert.deepEqual(await pageBuilds(page), ['2', '2', '2', '2']);
          await page.evaluate(async () => {
            await (await navigator.serviceWorker.getRegistration()).update().catch(() => {});
          });
          await settledWorker(page);
        }
        assert.deepEqual(await cacheNames(page), [secondCache]);
        await server.stop();
        await page.reload();
        await waitForScreen(page, menu, 'build 2 offline');
        assert.deepEqual(await pageBuilds(page), ['2', '2', '2', '2']);
      } finally {
        await context.close();
        await server.stop();
      }
    });
  }
});

describe('the page under a strict Content-Security-Policy', () => {
  const kPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";

  // Opens the site with the policy, recording every violation the page reports and every console
  // message that names the policy.
  async function withPolicy(serveOptions, body) {
    await withSite(
        browser, siteDir,
        {serveOptions: {headers: {'Content-Security-Policy': kPolicy}, ...serveOptions}},
        async (site) => {
          const messages = [];
          site.page.on('console', (message) => {
            if (/Content.Security.Policy/i.test(message.text())) messages.push(message.text());
          });
          await site.context.addInitScript(() => {
            window.policyViolations = [];
            document.addEventListener('securitypolicyviolation', (event) => {
              window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
            });
          });
          await site.page.reload();
          const violations = () => site.page.evaluate(() => window.policyViolations);
          await body(site, violations, messages);
        });
  }

  test('runs the drill, beeps and works offline with no violation', async () => {
    await withPolicy({}, async (site, violations, messages) => {
      const {page} = site;
      // Level 1, a count of 1, and a key that shows the answer with its beep.
      const keys = ['1', '1', '{Enter}', '{Enter}'];
      const waits = replayWaits(keys);
      for (let i = 0; i < keys.length; ++i) {
        await waitForScreen(page, waits[i].pixels, `wait ${i + 1}`);
        await page.keyboard.press(keys[i] === '{Enter}' ? 'Enter' : keys[i]);
      }
      await waitForScreen(page, waits.at(-1).pixels, 'the answer');
      assert.equal(await page.evaluate(() => window.tonesStarted), waits.at(-1).beeps);
      await settledWorker(page);
      await site.server.stop();
      await page.reload();
      await waitForScreen(page, waits[0].pixels, 'the menu offline');
      assert.deepEqual(await violations(), []);
      assert.deepEqual(messages, []);
      assert.deepEqual(site.errors, []);
      // The policy was in force, offline too: an inline style is refused.
      await page.evaluate(() => {
        const style = document.createElement('style');
        style.textContent = 'body { color: red; }';
        document.head.append(style);
      });
      await page.waitForFunction(() => window.policyViolations.length > 0);
    });
  });

  test('shows the message of a program that cannot start with no violation', async () => {
    await withPolicy({missing: ['factor-drill.wasm']}, async (site, violations, messages) => {
      const text = await faultText(site.page, kSlackMs);
      assert.ok(text.startsWith(kCannotGoOn), `fault text: ${JSON.stringify(text)}`);
      assert.deepEqual(await violations(), []);
      assert.deepEqual(messages, []);
    });
  });
});
