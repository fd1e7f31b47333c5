// Plays the web build in headless Chromium, as a player with a mouse would, and checks it against the
// desktop game's headless run. Serves the page's folder on 127.0.0.1 itself.
//
//   node tests/web/play.mjs --site build/web/site --native build/dev/host/orchard --out build/web/check
//
// 1. The page opens: the time to its first picture, the bytes it downloads, a screenshot.
// 2. The committed input script tests/replays/level1-two-swaps.txt is played with the real mouse and
//    keyboard, frame for frame (the page runs one 1/60 s frame at a time on request), on the seed and
//    clock the desktop's replay test uses; its shots are compared with the desktop's headless ones.
// 3. The playtest bot plays level 1 to its end through the real mouse; the input the page heard is
//    written as an input script and replayed by the desktop game, whose end of the level must match.
// 4. The bot plays level 1 again in real time (the browser's own frames): the frame times; the
//    progress it won is in the page's local storage and still there after a reload.
// 5. A browser that refuses storage: the page says so and the game plays on.
// 6. A finger: a tap on the menu's Play button reaches the game as a touch and opens the map.
// Exits 1 when a check fails; prints the figures as it goes and writes them to OUT/report.json.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import process from "node:process";
import { chromium } from "playwright-core";

const SEED = 7;
const CLOCK = 1800000000;
const DESIGN = { width: 540, height: 960 };
// A frame whose pixels differ from the desktop's by more than this (mean absolute difference over
// the channels, 0..255) fails. Both draw the same triangles, but the desktop's software renderer and
// the browser's WebGL (SwiftShader) round edges and sampling differently, and the web build draws
// text with stb_truetype where the desktop uses SDL_ttf (FreeType's hinting): the same screens
// measured 1.0 to 1.3, in 1.4% to 1.8% of the pixels. A different score or star on the won screen
// measured 2.2 in 2.8%: the bounds stay below that.
const MEAN_TOLERANCE = 1.8;
// At most this share of the pixels may differ by more than a sixteenth of the range.
const SHARE_TOLERANCE = 0.024;
// What the won screen of level 1 keeps in the progress: the best score, its stars, the apples won.
const ENDING_KEYS = ["maxScore0", "rate0", "z_applenum"];

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const site = path.resolve(option("--site", path.join(root, "build/web/site")));
const native = path.resolve(option("--native", path.join(root, "build/dev/host/orchard")));
const out = path.resolve(option("--out", path.join(root, "build/web/check")));
const replayFile = path.join(root, "tests/replays/level1-two-swaps.txt");
fs.mkdirSync(out, { recursive: true });

const failures = [];
const report = {};
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

// Seconds each part of the test took, into the report.
report.seconds = {};
let phase = null;
let phaseStart = Date.now();
function lap() {
  if (phase) report.seconds[phase] = (Date.now() - phaseStart) / 1000;
  phaseStart = Date.now();
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM to the browser's path)");
}

// The page's folder over HTTP, counting the bytes it sends.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
let bytesServed = 0;
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  const file = path.join(site, name === "/" ? "index.html" : name);
  if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    response.end();
    return;
  }
  const body = fs.readFileSync(file);
  bytesServed += body.length;
  response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  response.end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-quic", "--no-first-run"],
});

async function openPage(query) {
  const page = await browser.newPage({ viewport: DESIGN, deviceScaleFactor: 1 });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  // The engine tells of a file it cannot read (an image, a font, a property list, a sound) as a
  // warning; the browser's note that sound waits for the player's first touch is no fault.
  page.on("console", (message) => {
    const text = message.text();
    if (message.type() === "error" || (message.type() === "warning" && !text.includes("AudioContext"))) {
      errors.push(text);
    }
  });
  await page.goto(base + query);
  await page.waitForFunction(() => window.Module && Module.orchardStatus && Module.calledRun, null, { timeout: 30000 });
  return { page, errors };
}

// Design units (y up from the bottom) to the canvas's CSS pixels, with the game's show-all fitting.
async function toPage(page, x, y) {
  const box = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.clientWidth, h: c.clientHeight };
  });
  const scale = Math.min(box.w / DESIGN.width, box.h / DESIGN.height);
  const left = (box.w - DESIGN.width * scale) / 2;
  const bottom = (box.h - DESIGN.height * scale) / 2;
  return { x: left + x * scale, y: box.h - (bottom + y * scale) };
}

// One touch phase or key with the page's real mouse and keyboard.
let mouseAt = null;
async function perform(page, event) {
  if (event.kind === "key") {
    await page.keyboard.press({ back: "Escape", up: "ArrowUp", down: "ArrowDown", left: "ArrowLeft",
                                right: "ArrowRight", select: "Enter", tab: "Tab", pause: "p", music: "m" }[event.key]);
    return;
  }
  const at = await toPage(page, event.x, event.y);
  const moved = !mouseAt || Math.round(mouseAt.x) !== Math.round(at.x) || Math.round(mouseAt.y) !== Math.round(at.y);
  if (event.kind === "down") {
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
  } else if (event.kind === "move") {
    await page.mouse.move(at.x, at.y);
  } else if (event.kind === "up") {
    if (moved) await page.mouse.move(at.x, at.y);
    await page.mouse.up();
  }
  mouseAt = at;
}

const frameCount = (page) => page.evaluate(() => Module._orchard_frame_count());
async function stepTo(page, frame) {
  for (let now = await frameCount(page); now < frame; now = await frameCount(page)) {
    const ran = await page.evaluate((n) => Module._orchard_step(n), frame - now);
    if (ran === 0) throw new Error(`the game ended at frame ${now}, before frame ${frame}`);
  }
}
async function pageShot(page, name) {
  const bytes = await page.evaluate((file) => {
    const p = "/shots/" + file;
    try { FS.mkdir("/shots"); } catch (e) { /* there already */ }
    const pointer = Module._malloc(p.length + 1);
    stringToUTF8(p, pointer, p.length + 1);
    const ok = Module._orchard_shot(pointer);
    Module._free(pointer);
    return ok ? Array.from(FS.readFile(p)) : null;
  }, name);
  if (!bytes) throw new Error(`the page wrote no shot ${name}`);
  fs.writeFileSync(path.join(out, name), Buffer.from(bytes));
}

function parseScript(text) {
  const events = [];
  for (const raw of text.split("\n")) {
    const line = raw.replace(/#.*/, "").trim();
    if (!line) continue;
    const [frame, kind, a, b] = line.split(/\s+/);
    events.push({ frame: Number(frame), kind, key: a, shot: a, x: Number(a), y: Number(b) });
  }
  return events;
}

// Plays a script's lines with the mouse and keyboard; its shots are written into OUT as NAME.
async function playScript(page, events, prefix) {
  for (const event of events) {
    if (event.kind === "shot") {
      await stepTo(page, event.frame + 1);
      await pageShot(page, prefix + event.shot);
    } else {
      await stepTo(page, event.frame);
      await perform(page, event);
    }
  }
}

function runNative(args, folder) {
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  const run = spawnSync(native, ["--headless", "--seed", String(SEED), "--clock", String(CLOCK), ...args],
                        { cwd: folder, env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" },
                          encoding: "utf8" });
  if (run.status !== 0) console.log(run.error ? String(run.error) : run.stderr);
  return run.status === 0;
}

// Whole numbers a desktop progress file holds, by key (-1 for a key it does not hold).
function storedIntegers(file, keys) {
  const values = Object.fromEntries(keys.map((key) => [key, -1]));
  const query = `SELECT key, value FROM kv WHERE key IN (${keys.map((k) => `'${k}'`).join(", ")})`;
  const run = spawnSync("sqlite3", ["-readonly", file, query], { encoding: "utf8" });
  if (run.status !== 0) {
    console.log(run.error ? String(run.error) : run.stderr);
    return values;
  }
  for (const line of run.stdout.split("\n").filter(Boolean)) {
    const [key, value] = line.split("|");
    values[key] = Number(value);
  }
  return values;
}

// Pixel difference of two PNG files, decoded by the browser; with diffPng, a picture of where they
// differ (red, brighter for more) is written there.
async function compare(pngA, pngB, diffPng) {
  const page = await browser.newPage();
  const result = await page.evaluate(async ([a, b]) => {
    const decode = async (base64) => {
      const image = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height) return { size: `${x.width}x${x.height} vs ${y.width}x${y.height}` };
    let sum = 0, differing = 0;
    const diff = new ImageData(x.width, x.height);
    for (let i = 0; i < x.data.length; i += 4) {
      let most = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(x.data[i + k] - y.data[i + k]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > 16) ++differing;
      const grey = (x.data[i] + x.data[i + 1] + x.data[i + 2]) / 12;
      diff.data.set([Math.min(255, grey + most * 4), grey, grey, 255], i);
    }
    const canvas = new OffscreenCanvas(x.width, x.height);
    canvas.getContext("2d").putImageData(diff, 0, 0);
    const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer());
    const pixels = x.data.length / 4;
    return { mean: sum / (pixels * 3), share: differing / pixels, diff: Array.from(bytes) };
  }, [fs.readFileSync(pngA).toString("base64"), fs.readFileSync(pngB).toString("base64")]);
  await page.close();
  if (result.diff) {
    if (diffPng) fs.writeFileSync(diffPng, Buffer.from(result.diff));
    delete result.diff;
  }
  return result;
}

async function checkSame(what, browserPng, nativePng) {
  if (!fs.existsSync(nativePng)) {
    check(false, `${what}: the desktop wrote no ${path.basename(nativePng)}`);
    return;
  }
  const d = await compare(browserPng, nativePng, browserPng.replace(/\.png$/, "-diff.png"));
  report[what] = d;
  check(d.mean !== undefined && d.mean <= MEAN_TOLERANCE && d.share <= SHARE_TOLERANCE,
        `${what}: ${d.size ? "sizes differ " + d.size : `mean difference ${d.mean.toFixed(2)}, ${(d.share * 100).toFixed(2)}% of pixels apart`}`);
}

function summary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { frames: sorted.length, medianMs: at(0.5), p95Ms: at(0.95), p99Ms: at(0.99), maxMs: sorted[sorted.length - 1],
           over16_7: sorted.filter((t) => t > 16.7).length };
}

try {
  lap();
  phase = "the page opens";
  // 1. The page opens.
  {
    const { page, errors } = await openPage("");
    await page.waitForFunction(() => Module.orchardStatus.firstPictureMs !== null, null, { timeout: 30000 });
    report.firstPictureMs = await page.evaluate(() => Module.orchardStatus.firstPictureMs);
    report.downloadBytes = bytesServed;
    await page.waitForTimeout(3000);
    await page.screenshot({ path: path.join(out, "menu-browser.png") });
    // The menu stands still but for its pieces' idle loops: it is looked at, not run at 60 Hz.
    const framesBefore = await page.evaluate(() => Module.orchardStatus.frames);
    await page.waitForTimeout(3000);
    report.stillMenuFramesPerSecond = ((await page.evaluate(() => Module.orchardStatus.frames)) - framesBefore) / 3;
    check(report.firstPictureMs < 2000, `first picture ${report.firstPictureMs.toFixed(0)} ms after the page opened`);
    check(report.downloadBytes < 12 * 1024 * 1024, `the page downloads ${(report.downloadBytes / 1048576).toFixed(2)} MiB`);
    check(report.stillMenuFramesPerSecond < 20,
          `the still menu runs ${report.stillMenuFramesPerSecond.toFixed(1)} frames a second`);
    check(errors.length === 0, `no errors or warnings on the page${errors.length ? ": " + errors.join("; ") : ""}`);
    // The page plays the levels the desktop game plays: its packed level file is the desktop build's.
    const packed = Buffer.from(await page.evaluate(() => Array.from(FS.readFile("/assets/w540/data.json"))));
    const baked = path.join(path.dirname(native), "../assets/w540/data.json");
    check(fs.existsSync(baked) && packed.equals(fs.readFileSync(baked)),
          `the page packs the desktop's level file (${path.relative(root, baked)})`);
    await page.close();
  }

  lap();
  phase = "the committed script";
  // 2. The committed script with the mouse, against the desktop's headless replay.
  {
    const { page } = await openPage(`?level=1&seed=${SEED}&clock=${CLOCK}&step=1`);
    mouseAt = null;
    const events = parseScript(fs.readFileSync(replayFile, "utf8"));
    await playScript(page, events, "browser-");
    await page.close();
    const folder = path.join(out, "native-replay");
    check(runNative(["--level", "1", "--replay", replayFile], folder), "the desktop replays the script");
    for (const event of events.filter((e) => e.kind === "shot")) {
      await checkSame(`${event.shot} (frame ${event.frame})`, path.join(out, "browser-" + event.shot),
                      path.join(folder, event.shot));
    }
  }

  lap();
  phase = "the page's own replay";
  // 2b. The same script played by the page itself on the browser's own frames (?replay=): the same
  //     pictures as the mouse's, to the byte.
  {
    const { page } = await openPage(`?level=1&seed=${SEED}&clock=${CLOCK}&replay=${path.basename(replayFile)}`);
    await page.waitForFunction(() => Module.orchardStatus.replayDone, null, { timeout: 120000, polling: 200 });
    for (const event of parseScript(fs.readFileSync(replayFile, "utf8")).filter((e) => e.kind === "shot")) {
      const bytes = await page.evaluate((name) => Array.from(FS.readFile("/shots/" + name)), event.shot);
      const mouse = fs.readFileSync(path.join(out, "browser-" + event.shot));
      check(Buffer.from(bytes).equals(mouse), `${event.shot}: the page's own replay draws what the mouse's did`);
    }
    await page.close();
  }

  lap();
  phase = "the bot with the mouse";
  // 3. The bot plays level 1 to its end with the mouse; the desktop replays what the page heard.
  {
    const { page, errors } = await openPage(`?level=1&seed=${SEED}&clock=${CLOCK}&step=1&bot=1`);
    mouseAt = null;
    let status = null;
    for (;;) {
      const ran = await page.evaluate(() => Module._orchard_step(600));
      status = await page.evaluate(() => {
        const s = Module.orchardStatus;
        const touches = s.botTouches.splice(0);
        return { bot: s.bot, ended: s.ended, frames: s.frames, touches };
      });
      for (const t of status.touches) await perform(page, { kind: t.phase, x: t.x, y: t.y });
      if (status.bot !== "playing" || status.ended || ran === 0 || status.frames > 30000) break;
    }
    // A moment past the end, so that the closing screen stands.
    const endFrame = status.frames + 120;
    await stepTo(page, endFrame);
    await pageShot(page, "level1-end-browser.png");
    const recorded = await page.evaluate(() => FS.readFile("/recorded.txt", { encoding: "utf8" }));
    const botEnd = await page.evaluate(() => Module.orchardStatus.botEnd);
    const pageEnd = await page.evaluate((keys) => Object.fromEntries(keys.map((key) => {
      const pointer = Module._malloc(key.length + 1);
      stringToUTF8(key, pointer, key.length + 1);
      const value = Module._orchard_stored_integer(pointer);
      Module._free(pointer);
      return [key, value];
    })), ENDING_KEYS);
    await page.close();
    check(errors.length === 0, `no errors or warnings while the bot plays${errors.length ? ": " + errors.join("; ") : ""}`);
    report.botOutcome = status.bot;
    report.botFrames = status.frames;
    check(status.bot === "won" || status.bot === "lost", `the bot played level 1 to its end with the mouse: ${status.bot} at frame ${status.frames}`);
    const script = path.join(out, "level1-bot.txt");
    fs.writeFileSync(script, recorded + `${endFrame - 1} shot level1-end.png\n`);
    const folder = path.join(out, "native-bot");
    const store = path.join(folder, "progress.sqlite");
    check(runNative(["--level", "1", "--replay", script, "--save", store], folder), "the desktop replays the input the page heard");
    // The ending as the won screen saved it: the same score, stars and reward in both.
    const nativeEnd = storedIntegers(store, ENDING_KEYS);
    report.ending = { page: pageEnd, desktop: nativeEnd, bot: botEnd };
    const said = (end) => `score ${end.maxScore0}, ${end.rate0} stars, ${end.z_applenum} apples`;
    check(ENDING_KEYS.every((key) => pageEnd[key] === nativeEnd[key]) && pageEnd.maxScore0 > 0,
          `level 1 ends the same in the page (${said(pageEnd)}) and on the desktop (${said(nativeEnd)})`);
    check(botEnd && botEnd.score === pageEnd.maxScore0 && botEnd.stars === pageEnd.rate0,
          `the won screen the bot read says so too (score ${botEnd && botEnd.score}, ${botEnd && botEnd.stars} stars, after ${botEnd && botEnd.moves} moves)`);
    await checkSame("level 1's end", path.join(out, "level1-end-browser.png"), path.join(folder, "level1-end.png"));
  }

  lap();
  phase = "real time";
  // 4. Frame times while the bot plays in real time.
  {
    const { page } = await openPage(`?level=1&seed=${SEED}&bot=1`);
    await page.waitForFunction(() => Module.orchardStatus.bot !== "playing" || Module.orchardStatus.ended, null,
                               { timeout: 300000, polling: 500 });
    // The first frame is the launch (the menu's scene made before its first picture): reported apart.
    const times = await page.evaluate(() => Module.orchardStatus.frameMs);
    const intervals = await page.evaluate(() => Module.orchardStatus.intervalMs);
    report.realTime = { bot: await page.evaluate(() => Module.orchardStatus.bot), launchMs: times[0],
                        ...summary(times.slice(1)), intervals: summary(intervals.slice(2)) };
    await page.screenshot({ path: path.join(out, "level1-end-realtime.png") });
    // The sound: the music's recording and the effects the level played were decoded by the browser
    // (which keeps them silent until the player's first touch of the page).
    const sound = await page.evaluate(() => ({ decoded: Object.keys(Module.orchardAudio.buffers),
                                               started: Module.orchardAudio.next - 1 }));
    report.sound = sound;
    check(sound.decoded.includes("Music/scene.wav") && sound.decoded.length > 3 && sound.started > 0,
          `the music and ${sound.decoded.length - 1} effects decoded, ${sound.started} effects started`);
    // The won level is written before the won screen shows; the page's own items survive a reload.
    const stored = () => page.evaluate(() => {
      const items = {};
      for (let i = 0; i < localStorage.length; ++i) {
        const name = localStorage.key(i);
        if (name.startsWith("orchard-cascade/")) items[name] = localStorage.getItem(name);
      }
      return items;
    });
    const before = await stored();
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.orchardStatus && Module.orchardStatus.frames > 60);
    const after = await stored();
    report.storedKeys = Object.keys(before).length;
    check(report.storedKeys > 0 && Object.entries(before).every(([k, v]) => after[k] === v),
          `the progress survives a reload: ${report.storedKeys} keys kept in the page's local storage`);
    await page.close();
    const r = report.realTime;
    console.log(`     frames while the bot plays in real time: ${r.frames}, median ${r.medianMs.toFixed(2)} ms, ` +
                `95th ${r.p95Ms.toFixed(2)} ms, 99th ${r.p99Ms.toFixed(2)} ms, longest ${r.maxMs.toFixed(2)} ms, ${r.over16_7} over 16.7 ms`);
    console.log(`     the launch frame ${r.launchMs.toFixed(1)} ms; between the frames run (a still screen waits): median ${r.intervals.medianMs.toFixed(2)} ms, ` +
                `95th ${r.intervals.p95Ms.toFixed(2)} ms, longest ${r.intervals.maxMs.toFixed(2)} ms`);
    check(r.bot === "won" || r.bot === "lost", `the bot played level 1 to its end in real time: ${r.bot}`);
    check(r.p99Ms < 16.7, `99% of the level's frames take less than 16.7 ms of work (${r.p99Ms.toFixed(2)} ms)`);
  }

  lap();
  phase = "storage refused";
  // 5. Storage refused.
  {
    const page = await browser.newPage({ viewport: DESIGN });
    await page.addInitScript(() => {
      Object.defineProperty(window, "localStorage", {
        get() { throw new DOMException("storage is turned off", "SecurityError"); },
      });
    });
    const said = [];
    page.on("console", (message) => said.push(message.text()));
    await page.goto(base);
    await page.waitForFunction(() => window.Module && Module.orchardStatus && Module.orchardStatus.frames > 120,
                               null, { timeout: 30000 });
    await page.screenshot({ path: path.join(out, "storage-refused.png") }); // the game's banner says so too
    check(said.some((text) => text.includes("refused")),
          `a browser that refuses storage is told and the game plays on: "${said.find((t) => t.includes("refused")) || ""}"`);
    await page.close();
  }

  lap();
  phase = "a finger";
  // 6. A finger on a touch screen: in a portrait phone's window, and in a landscape one of twice the
  //    pixel density, where the game is letterboxed at the sides.
  for (const screen of [{ width: 540, height: 960, density: 1 }, { width: 800, height: 600, density: 2 }]) {
    const page = await browser.newPage({ viewport: { width: screen.width, height: screen.height },
                                         deviceScaleFactor: screen.density, hasTouch: true, isMobile: true });
    await page.goto(base + "?step=1");
    await page.waitForFunction(() => window.Module && Module.orchardStatus && Module.calledRun);
    const name = `touch-${screen.width}x${screen.height}`;
    await stepTo(page, 180);
    await pageShot(page, `${name}-before.png`);
    const play = await toPage(page, 270, 450);
    await page.touchscreen.tap(play.x, play.y);
    await stepTo(page, 420);
    await pageShot(page, `${name}-after.png`);
    const heard = await page.evaluate(() => FS.readFile("/recorded.txt", { encoding: "utf8" }));
    await page.close();
    const lines = heard.split("\n").filter((l) => l && !l.startsWith("#"));
    const near = (line, kind) => {
      const [, k, x, y] = line.split(" ");
      return k === kind && Math.abs(Number(x) - 270) < 2 && Math.abs(Number(y) - 450) < 2;
    };
    const d = await compare(path.join(out, `${name}-before.png`), path.join(out, `${name}-after.png`));
    check(lines.length === 2 && near(lines[0], "down") && near(lines[1], "up") && d.share > 0.2,
          `${screen.width}x${screen.height} at density ${screen.density}: a tap of a finger on Play is the game's touch ` +
          `(${lines.join(", ")}) and the screen changes (${(d.share * 100).toFixed(0)}% of pixels)`);
  }
  lap();
  console.log("     seconds: " + Object.entries(report.seconds).map(([name, s]) => `${name} ${s.toFixed(1)}`).join(", "));
} catch (error) {
  check(false, String(error && error.stack ? error.stack : error));
} finally {
  fs.writeFileSync(path.join(out, "report.json"), JSON.stringify(report, null, 2) + "\n");
  await browser.close();
  server.close();
}
process.exit(failures.length ? 1 : 0);
