// The browser build end to end: serves build/web on 127.0.0.1, opens it in headless Chromium
// as a phone (touch, 360 x 740 CSS pixels at a pixel ratio of 2), plays the tutorial by touch,
// checks the picture, reloads the page and checks that the save came back, hides the tab for
// hours and checks the offline prize on its return, starts the game with the server gone
// after a first visit, then runs the scenario scripts in the page.
//   node tests/web/web-e2e.mjs [--scenarios-only|--no-scenarios]
// Exit status 0 when everything held; the closing line reads "N passed, N failed".
import { mkdirSync, readFileSync, readdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "../../tools/web-browser.mjs";
import { serve } from "../../tools/web-serve.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const out = join(root, "build/web-test");
mkdirSync(out, { recursive: true });

let passed = 0, failed = 0;
function check(ok, what, detail = "") {
  if (ok) passed++; else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
  return ok;
}

const server = await serve(join(root, "build/web"), 0, { "/tests": join(root, "tests") });
const base = `http://127.0.0.1:${server.address().port}/`;
console.log(`serving build/web on ${base}`);
const launch = () => launchChromium(["--autoplay-policy=no-user-gesture-required"]);
let browser = await launch();

// A fresh phone-sized page of its own (its own storage). A browser that went away, as one
// can on a starved machine, is started again once, so that one crash costs one check.
async function phone() {
  if (!browser.isConnected()) {
    console.log("  the browser went away; starting it again");
    browser = await launch();
  }
  const context = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  return { context, page, log };
}

// Waits until the game runs and its dump says `until`.
async function waitFor(page, until, timeout = 180000) {
  await page.waitForFunction(`(() => { try { const d = window.rollgold.dump(); return (${until})(d); } catch (e) { return false; } })()`, null, { timeout, polling: 100 });
  return page.evaluate(() => window.rollgold.dump());
}

// Where a named button or object is on the page, in CSS pixels.
async function point(page, name) {
  const p = await page.evaluate((n) => window.rollgold.point(n), name);
  if (!p) throw new Error(`'${name}' is not on the screen`);
  return p;
}

async function touchTap(page, name) {
  const p = await point(page, name);
  await page.touchscreen.tap(p.x, p.y);
}

async function touchDrag(page, cdp, from, to) {
  const a = await point(page, from), b = await point(page, to);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: a.x, y: a.y }] });
  const steps = 12;
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(25);
    const t = i / steps;
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }] });
  }
  await page.waitForTimeout(50);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// The mean colour of a square of the canvas around a CSS point.
async function colourAt(page, p, half = 8) {
  return page.evaluate(({ x, y, half }) => {
    const game = document.getElementById("canvas");
    const ratio = game.width / game.clientWidth;
    const c = document.createElement("canvas");
    c.width = game.width; c.height = game.height;
    const g = c.getContext("2d");
    g.drawImage(game, 0, 0);
    const px = g.getImageData(Math.round((x - half) * ratio), Math.round((y - half) * ratio), Math.round(2 * half * ratio), Math.round(2 * half * ratio)).data;
    const sum = [0, 0, 0];
    for (let i = 0; i < px.length; i += 4) for (let k = 0; k < 3; k++) sum[k] += px[i + k];
    const n = px.length / 4;
    return sum.map((v) => v / n);
  }, { x: p.x, y: p.y, half });
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// What is wrong with the page's sound after a run: a sound the game asked for that did not
// reach it as its clip (data/sounds.json names them), a file it could not play, no sound
// started although some was asked for.
const soundData = JSON.parse(readFileSync(join(root, "data/sounds.json"), "utf8"));
async function soundProblems(page, log) {
  const { requested, audio } = await page.evaluate(() => ({ requested: window.rollgold.dump().sounds, audio: window.rollgold.audio() }));
  if (!audio) return ["the page has no sound"];
  const problems = [];
  for (const [sound, n] of Object.entries(requested || {})) {
    const clip = (soundData.clips.find((c) => c.sound === sound) || {}).clip;
    const got = audio.asked[clip] || 0;
    if (n > 0 && !(got > 0)) problems.push(`${sound} asked ${n} times, its clip ${clip} reached the page ${got} times`);
  }
  if (Object.keys(audio.asked).length > 0 && !(audio.started > 0)) problems.push(`nothing started (${audio.state})`);
  if (audio.failed > 0) problems.push(`${audio.failed} files could not be played`);
  problems.push(...log.filter((l) => l.includes("cannot be played")));
  return problems;
}

// The page as the browser shows it (hidden false) or keeps it behind another tab or app.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// A player leaves the tab for two and a half hours and comes back to it: the hide stores the
// time as a quit does, and the return offers the prize for the whole hours at once, without a
// reload; collected, it is paid once. The page's clock is moved on meanwhile.
async function returnAfterALongHide(page) {
  await setHidden(page, true);
  const hiddenAt = (await page.evaluate(() => window.rollgold.dump())).store.LAST_LOGIN;
  await page.evaluate(() => { const now = Date.now; Date.now = () => now.call(Date) + 2.5 * 3600 * 1000; });
  await setHidden(page, false);
  const back = await waitFor(page, '(d) => d.panels.includes("OfflinePanel")', 30000).catch(() => page.evaluate(() => window.rollgold.dump()));
  check(typeof hiddenAt === "string" && back.panels.includes("OfflinePanel") && back.timeScale === 0,
        "a tab shown again after a long hide offers the offline prize", `stored ${hiddenAt}, panels ${JSON.stringify(back.panels)}`);
  await touchTap(page, "Collect");
  const paid = await waitFor(page, `(d) => !d.panels.includes("OfflinePanel")`, 30000).catch(() => page.evaluate(() => window.rollgold.dump()));
  check(!paid.panels.includes("OfflinePanel") && paid.gold > back.gold && paid.store.LAST_LOGIN > hiddenAt,
        "a touch on Collect pays the prize and ends the absence", `${back.gold} then ${paid.gold}, ${hiddenAt} then ${paid.store.LAST_LOGIN}`);
  await setHidden(page, true);
  await setHidden(page, false);
  await page.waitForTimeout(300);
  const again = await page.evaluate(() => window.rollgold.dump());
  check(!again.panels.includes("OfflinePanel") && again.timeScale === 1, "a paid absence is not offered again", JSON.stringify(again.panels));
}

async function playTheTutorial() {
  const { context, page, log } = await phone();
  try {
    const started = Date.now();
    await page.goto(base + "?save=e2e&fresh=1");
    const first = await waitFor(page, "(d) => d.level === 1 && d.scene !== undefined");
    const firstFrame = await page.evaluate(() => window.rollgold.firstFrameMs());
    console.log(`first frame drawn ${Math.round(firstFrame)} ms after the page began to load (${Date.now() - started} ms to a running level)`);
    check(first.store && !("_tutorial" in first.store), "a fresh save has no finished tutorial");
    const cdp = await context.newCDPSession(page);
    await page.waitForTimeout(500);
    const socket = await point(page, "X:2 Y:1");
    const emptySocket = await colourAt(page, socket);
    await touchTap(page, "SpawnShape");
    let d = await waitFor(page, "(d) => d.board.length === 1");
    check(d.board.length === 1, "a touch on the buy button buys a shape");
    await page.waitForTimeout(400);
    await touchDrag(page, cdp, "X:0 Y:6", "X:2 Y:1");
    d = await waitFor(page, '(d) => d.board.length === 1 && d.board[0].socket === "X:2 Y:1"', 60000).catch(() => page.evaluate(() => window.rollgold.dump()));
    check(d.board[0] && d.board[0].socket === "X:2 Y:1", "a touch drag moves the shape to the marked socket", JSON.stringify(d.board));
    await page.waitForTimeout(400);
    const withShape = await colourAt(page, socket);
    await page.screenshot({ path: join(out, "tutorial-shape.png") });
    check(distance(emptySocket, withShape) > 30, "the picture shows the bought shape on its socket",
          `mean colour ${emptySocket.map(Math.round)} before, ${withShape.map(Math.round)} after; ${join(out, "tutorial-shape.png")}`);
    for (const target of ["X:5 Y:0", "X:5 Y:0"]) {
      const before = (await page.evaluate(() => window.rollgold.dump())).board.length;
      await touchTap(page, "SpawnShape");
      await waitFor(page, `(d) => d.board.length === ${before + 1}`, 60000);
      await page.waitForTimeout(400);
      await touchDrag(page, cdp, "X:0 Y:6", target);
      await page.waitForTimeout(700);
    }
    d = await waitFor(page, '(d) => d.store._tutorial === 1', 60000).catch(() => page.evaluate(() => window.rollgold.dump()));
    check(d.store._tutorial === 1, "the tutorial ends with the merge", JSON.stringify(d.board));
    // Balls roll and pay; the save is copied to the device at most a second after a change.
    await waitFor(page, "(d) => d.gold > 0", 60000);
    const music = await page.evaluate(() => window.rollgold.audio());
    const problems = await soundProblems(page, log);
    check(music.asked[soundData.music.clip] > 0 && music.started > 0 && music.state === "running" && problems.length === 0,
          "the music plays in the page", JSON.stringify(music) + (problems.length ? "; " + problems.join("; ") : ""));
    await page.waitForTimeout(1500);
    const before = await page.evaluate(() => window.rollgold.dump());
    await page.screenshot({ path: join(out, "after-tutorial.png") });
    // The same page again, now without fresh=1 (which would start the save anew).
    await page.goto(base + "?save=e2e");
    const after = await waitFor(page, "(d) => d.level === 1 && d.board !== undefined && d.board.length > 0")
      .catch(() => page.evaluate(() => window.rollgold.dump()));
    check(after.store._tutorial === 1, "the finished tutorial survives a reload");
    check(JSON.stringify(after.board) === JSON.stringify(before.board), "the board survives a reload",
          `${JSON.stringify(before.board)} then ${JSON.stringify(after.board)}`);
    check(before.gold > 0 && after.gold >= before.gold && Number.isFinite(after.gold), "the gold survives a reload", `${before.gold} then ${after.gold}`);
    await returnAfterALongHide(page);
  } catch (e) {
    const state = await page.evaluate(() => {
      let d;
      try { d = JSON.stringify(window.rollgold.dump()).slice(0, 400); } catch (err) { d = "no dump: " + err.message; }
      return `status "${document.getElementById("status").textContent}", started ${typeof Module !== "undefined" && !!Module.calledRun}, ${d}`;
    }).catch((err) => "the page does not answer: " + err.message);
    check(false, "the tutorial by touch", e.message + "\n" + state + "\n" + log.slice(-20).join("\n"));
  } finally {
    await context.close().catch(() => {});
  }
}

// After a first visit the service worker keeps the game's files on the device: with the
// server gone for good the page starts from them and plays by touch. The page has a server
// (an origin) of its own, so that stopping it leaves the other checks theirs.
async function startsWithoutTheServer() {
  const own = await serve(join(root, "build/web"), 0);
  const site = `http://127.0.0.1:${own.address().port}/`;
  const { context, page, log } = await phone();
  try {
    await page.goto(site + "?save=offline&fresh=1");
    await waitFor(page, "(d) => d.level === 1");
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => {}));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    own.closeAllConnections();
    await new Promise((done) => own.close(done));
    const response = await page.goto(site + "?save=offline");
    check(response && response.fromServiceWorker(), "without the server the service worker answers for the page");
    const first = await waitFor(page, "(d) => d.level === 1 && d.store && d.board !== undefined", 60000);
    check(first.store._tutorial === undefined && first.board.length === 0, "the game starts without the server on the save of the first visit",
          JSON.stringify(first.board));
    await page.waitForTimeout(500);
    await touchTap(page, "SpawnShape");
    const d = await waitFor(page, "(d) => d.board.length === 1", 60000).catch(() => page.evaluate(() => window.rollgold.dump()));
    check(d.board.length === 1, "and plays: a touch on the buy button buys a shape", JSON.stringify(d.board));
  } catch (e) {
    check(false, "the game without the server", e.message + "\n" + log.slice(-20).join("\n"));
  } finally {
    await context.close().catch(() => {});
    own.close();
  }
}

// Every scenario script, as the desktop suite runs them: those in game-version-V/ under the
// variant V.
async function runScenarios() {
  const dir = join(root, "tests/scenarios");
  const runs = readdirSync(dir).filter((f) => f.endsWith(".rgs")).sort().map((f) => ({ path: f, version: "" }));
  for (const sub of readdirSync(dir).filter((d) => d.startsWith("game-version-")).sort())
    for (const f of readdirSync(join(dir, sub)).filter((f) => f.endsWith(".rgs")).sort())
      runs.push({ path: `${sub}/${f}`, version: sub.slice("game-version-".length) });
  // The game's sounds over all the scenarios, and what went wrong with them in the page.
  const soundsAsked = {}, soundFaults = [];
  for (const { path: file, version } of runs) {
    const name = file.replace(/\.rgs$/, "").replace(/[^A-Za-z0-9_-]/g, "-");
    let opened;
    try {
      opened = await phone();
    } catch (e) {
      check(false, `scenario ${name} in the page`, "no page: " + e.message);
      continue;
    }
    const { context, page, log } = opened;
    try {
      await page.goto(`${base}?script=/tests/scenarios/${file}&save=${name}&fresh=1${version ? "&version=" + version : ""}`);
      await page.waitForFunction(() => window.rollgold && window.rollgold.exitCode() !== undefined, null, { timeout: 180000 });
      const code = await page.evaluate(() => window.rollgold.exitCode());
      check(code === 0, `scenario ${name} in the page`, code === 0 ? "" : `exit ${code}\n` + log.slice(-15).join("\n"));
      for (const [sound, n] of Object.entries((await page.evaluate(() => window.rollgold.dump())).sounds || {}))
        soundsAsked[sound] = (soundsAsked[sound] || 0) + n;
      soundFaults.push(...(await soundProblems(page, log)).map((p) => `${name}: ${p}`));
    } catch (e) {
      check(false, `scenario ${name} in the page`, e.message + "\n" + log.slice(-15).join("\n"));
    } finally {
      await context.close().catch(() => {});
    }
  }
  check(Object.keys(soundsAsked).length > 0 && soundFaults.length === 0, "every sound a scenario asked for reached the page's audio",
        `asked ${JSON.stringify(soundsAsked)}${soundFaults.length ? "; " + soundFaults.join("; ") : ""}`);
}

const mode = process.argv[2] || "";
try {
  if (mode !== "--scenarios-only") {
    await playTheTutorial();
    await startsWithoutTheServer();
  }
  if (mode !== "--no-scenarios") await runScenarios();
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
