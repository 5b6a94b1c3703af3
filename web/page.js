// The page around the player module: picks a scene, turns pointer (mouse, touch, pen) and key
// events into the session's input timeline as the window does, steps one frame per animation
// frame and draws its display list. window.pagewheel tells what it shows (the sliders' pages, the
// slider events, the input fed, frame times) to whoever asks, the browser test among them. With
// "?hold" in the address the page runs no frame by itself: pagewheel.advance(frames) steps frames
// of a fixed 1/60 s, as `player run` does, so the same input gives the player's very frames.
// pagewheel.hash() gives the last frame's hash and the run's, those `player run --hash-list` prints.
"use strict";

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", { alpha: false });
const picker = document.getElementById("scene");
const status = document.getElementById("status");
const hashLine = document.getElementById("hash");

const pagewheel = {
  scene: null,
  error: null,
  firstFrameMs: null,  // milliseconds from the start of the page's load to its first drawn frame
  events: [],          // slider events, one line each, as the player prints them
  input: [],           // the input fed to the scene, in the form `player run --input` takes
  sliders: [],         // [{slider, page, pages}], pages counted from 0
  frame: 0,
  work: [],            // milliseconds of each frame's step and drawing
  intervals: [],       // milliseconds between animation frames
  open: null,
  stats: null,
  advance: null,
  uiCentre: null,
  hash: null,
  frameHashes: [],     // with ?hold: [frame, hash] of every frame advance() stepped
  ready: false,
};
window.pagewheel = pagewheel;

var Module = {
  locateFile: (file) => file,
  onRuntimeInitialized: start,
};

let api = null;
let lastTime = null;
let openedAt = 0;

function bindApi() {
  const c = (name, result, args) => Module.cwrap(name, result, args);
  return {
    open: c("pw_open", "number", ["string", "string"]),
    error: c("pw_error", "string", []),
    width: c("pw_width", "number", []),
    height: c("pw_height", "number", []),
    pointer: c("pw_pointer", null, ["number", "number", "number"]),
    type: c("pw_type", null, ["string"]),
    step: c("pw_step", "number", ["number", "number"]),
    stepFixed: c("pw_step_fixed", "number", ["number"]),
    commands: c("pw_commands", "number", []),
    stride: c("pw_command_stride", "number", []),
    text: c("pw_command_text", "string", ["number"]),
    pictureWidth: c("pw_picture_width", "number", ["number"]),
    pictureHeight: c("pw_picture_height", "number", ["number"]),
    picturePixels: c("pw_picture_pixels", "number", ["number"]),
    pictureId: c("pw_picture_id", "number", ["number"]),
    state: c("pw_state", "string", []),
    uiCentre: c("pw_ui_centre", "string", ["string"]),
    inspect: c("pw_inspect", "string", []),
    inspectPause: c("pw_inspect_pause", "number", ["number", "number"]),
    frameHash: c("pw_frame_hash", "string", []),
    frameCount: c("pw_frame", "number", []),
    runHash: c("pw_run_hash", "string", []),
    reducedMotion: c("pw_reduced_motion", null, ["number"]),
  };
}

// The frame's display list as draw.js reads it, straight from the module's memory.
function currentFrame(count) {
  const stride = api.stride();
  const at = api.commands() / 8;
  return {
    width: canvas.width,
    height: canvas.height,
    count,
    stride,
    rows: Module.HEAPF64.subarray(at, at + count * stride),
    text: (i) => api.text(i),
    picture: (index) => {
      const width = api.pictureWidth(index), height = api.pictureHeight(index), pixelsAt = api.picturePixels(index);
      if (!pixelsAt) return null;
      return { id: api.pictureId(index), width, height, pixelsAt,
               pixels: Module.HEAPU32.subarray(pixelsAt / 4, pixelsAt / 4 + width * height) };
    },
  };
}

function readState() {
  const state = JSON.parse(api.state());
  pagewheel.frame = state.frame;
  pagewheel.sliders = state.sliders;
  pagewheel.events.push(...state.events);
  pagewheel.input.push(...state.input);
  status.textContent = state.sliders.length
    ? state.sliders.map((s) => `${s.slider}: page ${s.page + 1} of ${s.pages}`).join(" · ")
    : "no slider in this scene";
  PagewheelInspector.refresh(() => JSON.parse(api.inspect()), (slot) => api.inspectPause(...slot));
  if (hashLine) hashLine.textContent = `run hash ${api.runHash()} (${state.frame} frames)`;
}

// The hashes `player run SCENE --hash-list --every 1 --no-pointer` prints for the same frames and
// input: the last frame's ("hash frame N") and the whole run's ("hash run"), N counted from 0.
pagewheel.hash = () => ({ frames: api.frameCount(), frame: api.frameHash(), run: api.runHash() });

// The centre of a UI object (by its path in the scene) in the scene's pixels, rows from the top.
pagewheel.uiCentre = (path) => JSON.parse(api.uiCentre(path));

const holding = new URLSearchParams(location.search).has("hold");

// Steps `frames` frames of exactly `seconds` each and draws the last.
pagewheel.advance = (frames, seconds = 1 / 60) => {
  let count = 0;
  for (let i = 0; i < frames; ++i) {
    count = api.stepFixed(seconds);
    pagewheel.frameHashes.push([api.frameCount() - 1, api.frameHash()]);
  }
  PagewheelDraw.drawList(context, currentFrame(count));
  readState();
};

function frame(time) {
  const measured = lastTime === null ? 1 / 60 : (time - lastTime) / 1000;
  if (lastTime !== null) pagewheel.intervals.push(time - lastTime);
  lastTime = time;
  const began = performance.now();
  const count = api.step(measured, (time - openedAt) / 1000);
  PagewheelDraw.drawList(context, currentFrame(count));
  pagewheel.work.push(performance.now() - began);
  if (pagewheel.firstFrameMs === null) pagewheel.firstFrameMs = performance.now();
  readState();
  requestAnimationFrame(frame);
}

// A visitor whose browser asks for reduced motion gets page moves that land at once.
const lessMotion = window.matchMedia ? window.matchMedia("(prefers-reduced-motion: reduce)") : null;
const followMotionPreference = () => api.reducedMotion(lessMotion && lessMotion.matches ? 1 : 0);
if (lessMotion) lessMotion.addEventListener("change", () => { if (api) followMotionPreference(); });

// Opens a scene of the picker by name; true when it loaded.
function openScene(name) {
  const ok = api.open(`/scenes/${name}.json`, `/prefs/${name}.prefs`) === 1;
  pagewheel.scene = name;
  pagewheel.error = ok ? null : api.error();
  pagewheel.events = [];
  pagewheel.input = [];
  pagewheel.frameHashes = [];
  pagewheel.work = [];
  pagewheel.intervals = [];
  lastTime = null;
  openedAt = performance.now();
  if (!ok) {
    status.textContent = pagewheel.error;
    return false;
  }
  canvas.width = api.width();
  canvas.height = api.height();
  followMotionPreference();
  if (picker.value !== name) picker.value = name;
  if (location.hash !== `#${name}`) history.replaceState(null, "", `#${name}`);
  return true;
}
pagewheel.open = (name) => openScene(name);

// Milliseconds at the given share of a sorted list.
function quantile(sorted, share) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))] : 0;
}
pagewheel.stats = () => {
  const summary = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const mean = sorted.reduce((sum, v) => sum + v, 0) / Math.max(1, sorted.length);
    return { frames: sorted.length, mean, median: quantile(sorted, 0.5), p95: quantile(sorted, 0.95),
             max: sorted.length ? sorted[sorted.length - 1] : 0 };
  };
  return { work: summary(pagewheel.work), intervals: summary(pagewheel.intervals) };
};

// The pointer in the scene's pixels, whatever size the canvas is shown at.
function scenePoint(event) {
  const box = canvas.getBoundingClientRect();
  return [(event.clientX - box.left) * (canvas.width / box.width), (event.clientY - box.top) * (canvas.height / box.height)];
}

function listen() {
  canvas.addEventListener("pointerdown", (event) => {
    if (!event.isPrimary || event.button !== 0) return;
    canvas.setPointerCapture(event.pointerId);
    canvas.focus();
    api.pointer(0, ...scenePoint(event));
    event.preventDefault();
  });
  canvas.addEventListener("pointermove", (event) => {
    if (event.isPrimary) api.pointer(1, ...scenePoint(event));
  });
  const release = (event) => {
    if (!event.isPrimary || (event.type === "pointerup" && event.button !== 0)) return;
    api.pointer(2, ...scenePoint(event));
  };
  canvas.addEventListener("pointerup", release);
  canvas.addEventListener("pointercancel", release);
  // Typed characters, as the window's text input gives them; keys that type nothing are ignored.
  document.addEventListener("keydown", (event) => {
    if (event.target === picker || event.ctrlKey || event.metaKey || event.altKey || event.key.length !== 1) return;
    api.type(event.key);
    event.preventDefault();
  });
  picker.addEventListener("change", () => openScene(picker.value));
}

async function start() {
  api = bindApi();
  Module.FS.mkdir("/prefs");
  const names = await (await fetch("scenes.json")).json();
  for (const name of names) picker.add(new Option(name, name));
  listen();
  const wanted = location.hash.slice(1);
  openScene(names.includes(wanted) ? wanted : names.includes("demo") ? "demo" : names[0]);
  pagewheel.ready = true;
  if (!holding) requestAnimationFrame(frame);
}
