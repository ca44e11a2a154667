// Measures the browser build in headless Chromium on the software renderer: serves build/web
// (and FOLDER beside it as /bench/), opens the page at WIDTH x HEIGHT CSS pixels (a pixel
// ratio of 1) with ?bench=SECONDS&QUERY, and prints what the game printed: the frame times
// from one animation frame to the next (median, p99, max), the main thread's time per frame
// and what was drawn. The browser keeps its own frame pacing (60 fps at best): with its cap
// lifted it queues frames faster than SwiftShader draws them and then stalls for seconds,
// which measures the queue, not the game.
//   node tools/web-bench.mjs SECONDS WIDTHxHEIGHT [FOLDER] [QUERY]
// QUERY is the rest of the page's address, for example
//   script=/bench/setup.rgs&data=/bench/data.json&save=bench&fresh=1&seed=3
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium } from "./web-browser.mjs";
import { serve } from "./web-serve.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const [seconds, size, folder, query = ""] = process.argv.slice(2);
const [width, height] = (size || "").split("x").map(Number);
if (!(Number(seconds) > 0) || !(width > 0) || !(height > 0)) {
  console.error("usage: node tools/web-bench.mjs SECONDS WIDTHxHEIGHT [FOLDER] [QUERY]");
  process.exit(2);
}
const server = await serve(join(root, "build/web"), 0, folder ? { "/bench": folder } : {});
const browser = await launchChromium();
let code = 1;
try {
  const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: 1 });
  const errors = [];
  page.on("pageerror", (e) => errors.push("page error: " + e.message));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  const address = `http://127.0.0.1:${server.address().port}/?bench=${seconds}${query ? "&" + query : ""}`;
  console.log(`Chromium ${browser.version()}, ${address}`);
  await page.goto(address);
  // The set-up script runs first, at the game's fixed frame, as fast as the page allows.
  await page.waitForFunction(() => window.rollgold.exitCode() !== undefined, null,
                             { timeout: (Number(seconds) + 600) * 1000, polling: 500 });
  code = await page.evaluate(() => window.rollgold.exitCode());
  const { output, firstFrame, renderer } = await page.evaluate(() => {
    const gl = document.createElement("canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    return { output: window.rollgold.output(), firstFrame: window.rollgold.firstFrameMs(),
             renderer: info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "unknown" };
  });
  console.log(`renderer: ${renderer}`);
  for (const line of output) console.log(line);
  console.log(`first frame drawn: ${Math.round(firstFrame)} ms after the page began to load`);
  for (const line of errors) console.error(line);
  if (code !== 0) console.error(`the page ended with ${code}`);
} finally {
  await browser.close();
  server.close();
}
process.exit(code === 0 ? 0 : 1);
