// Serves a static folder on 127.0.0.1 (the browser build, build/web by default):
//   node tools/web-serve.mjs [FOLDER] [PORT]     (PORT 0 picks a free one)
// Prints "serving http://127.0.0.1:PORT/" once it listens. Only files inside the folder are
// served; nothing else of the machine can be reached through it.
import { createServer } from "node:http";
import { createReadStream, statSync, realpathSync } from "node:fs";
import { extname, join, resolve, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".rgs": "text/plain; charset=utf-8",
  ".wav": "audio/wav", ".css": "text/css",
};

export function serve(folder, port = 0, extraRoots = {}) {
  const root = realpathSync(resolve(folder));
  const roots = Object.fromEntries(Object.entries(extraRoots).map(([k, v]) => [k, realpathSync(resolve(v))]));
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    let base = root;
    for (const [prefix, dir] of Object.entries(roots))
      if (path.startsWith(prefix + "/")) { base = dir; path = path.slice(prefix.length); }
    if (path.endsWith("/")) path += "index.html";
    let file;
    try {
      file = realpathSync(join(base, path));
    } catch {
      res.writeHead(404).end("not found");
      return;
    }
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end("outside the served folder");
      return;
    }
    let size;
    try {
      const st = statSync(file);
      if (!st.isFile()) throw new Error("not a file");
      size = st.size;
    } catch {
      res.writeHead(404).end("not found");
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Content-Length": size,
                         "Cache-Control": "no-cache" });
    createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(port, "127.0.0.1", () => ok(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(process.argv[2] || "build/web", Number(process.argv[3] || 8080));
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
}
