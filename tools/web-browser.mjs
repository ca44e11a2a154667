// Debian's Chromium, headless, drawing WebGL 2 with ANGLE on SwiftShader (the software
// renderer), driven by playwright-core from build/web-deps: the browser build's test and its
// benchmark start it here.
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const { chromium } = createRequire(join(root, "build/web-deps/"))("playwright-core");

// `args` are Chromium's switches beyond the renderer's.
export function launchChromium(args = []) {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    handleSIGHUP: false,  // a terminal that goes away does not end the browser
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--no-sandbox", ...args],
  });
}
