// The page's tween inspector: the same panel as `player window --inspect`, in HTML, behind the
// header's toggle. It draws the module's snapshot of the last frame (pw_inspect, JSON): the
// sliders' page, move and timer, the live tweens with their clock, progress and time left, the
// sequences as timelines and the last end reasons. page.js hands it a reader after every frame;
// the snapshot is read only while the panel is open.
"use strict";

const PagewheelInspector = (() => {
  // The panel's looks travel with it, so the page needs no stylesheet of its own for it.
  const style = document.createElement("style");
  style.textContent = `
#inspect-toggle { margin-left: auto; background: #2a3242; color: #ddd; border: 1px solid #556; border-radius: 4px;
                  padding: 3px 10px; font: inherit; cursor: pointer; }
#inspect-toggle[aria-expanded="true"] { background: #3d5a8a; }
#inspector { max-width: 1248px; margin: 8px auto; padding: 8px 16px; background: #101014; font-size: 14px; }
#inspector h2 { font-size: 14px; margin: 10px 0 4px; padding: 2px 6px; background: #1f3050; }
#inspector p { margin: 3px 0; }
#inspector .dim, #inspector .none { color: #888; }
#inspector table { border-collapse: collapse; width: 100%; }
#inspector th { text-align: left; font-weight: normal; color: #aaa; background: #26262c; padding: 2px 6px; }
#inspector td { padding: 2px 6px; border-top: 1px solid #222; white-space: nowrap; }
#inspector td:nth-child(4) { width: 45%; }
#inspector .row { display: flex; gap: 8px; align-items: center; margin: 3px 0; }
#inspector .bar { position: relative; flex: 1; display: inline-block; width: 100%; height: 18px; background: #1f3050; }
#inspector .fill { position: absolute; left: 0; top: 0; bottom: 0; background: #e6b422; }
#inspector .label { position: relative; padding-left: 6px; line-height: 18px; text-shadow: 0 0 3px #000, 0 0 2px #000; }
#inspector .timeline { position: relative; background: #1e2128; margin: 4px 0 10px; }
#inspector .lane { position: relative; height: 20px; }
#inspector .part { position: absolute; top: 2px; bottom: 2px; border-radius: 2px; background: #4c5466; }
#inspector .part.inside { background: #4296fa; }
#inspector .part.after { background: #4d735c; }
#inspector .lane .name { position: relative; padding-left: 6px; line-height: 20px; }
#inspector .cursor { position: absolute; top: 0; bottom: 0; width: 2px; background: #ffd94d; }
#inspector .ends { list-style: none; margin: 0; padding: 0; }
#inspector button.pause { background: #2a4a7a; color: #ddd; border: 0; border-radius: 3px; padding: 0 8px; font: inherit; cursor: pointer; }
#inspector .reason.completed { color: #9ea8b8; }
#inspector .reason.stopped { color: #fa9e40; }
#inspector .reason.replaced { color: #c299f2; }
#inspector .reason.destroyed, #inspector .reason.unusable { color: #f56b6b; }
`;
  document.head.append(style);
  const panel = document.getElementById("inspector");
  const toggle = document.getElementById("inspect-toggle");
  let read = null;
  let pause = null;
  let last = null;

  const open = () => !panel.hidden;
  const seconds = (value) => (value === null ? "for ever" : `${value.toFixed(2)} s`);
  const element = (tag, attributes = {}, ...children) => {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
    for (const child of children) node.append(child);
    return node;
  };
  const bar = (share, label) => {
    const fill = element("span", { class: "fill" });
    fill.style.width = `${Math.round(100 * Math.min(1, Math.max(0, share ?? 0)))}%`;
    return element("span", { class: "bar" }, fill, element("span", { class: "label" }, label));
  };
  const section = (title, ...content) => element("section", {}, element("h2", {}, title), ...content);
  const none = (text) => element("p", { class: "none" }, text);
  // Pauses or resumes the tween or sequence of a handle slot ([index, generation]).
  const pauseButton = (item) => element("button", { type: "button", class: "pause", "data-slot": item.slot.join(" ") },
                                        item.paused ? "resume" : "pause");

  function sliders(snapshot) {
    return snapshot.sliders.map((s) => {
      const rows = [
        element("p", {}, `${s.object}: page ${s.page + 1} of ${s.pages} `,
                element("span", { class: "dim" }, `${s.control}, ${s.endMode}, ${s.moves} moves`)),
        element("div", { class: "row" }, "move ",
                bar(s.sliding ? s.moveProgress : 0,
                    s.sliding ? `${Math.round(100 * s.moveProgress)}%, ${seconds(s.moveTimeLeft)} left` : "resting")),
      ];
      if (s.automatic) {
        rows.push(element("div", { class: "row" }, "timer ",
                          bar(s.waited / (s.waitLongest || 1),
                              `${seconds(s.waited)} waited, next after ${s.waitShortest.toFixed(1)} to ${s.waitLongest.toFixed(1)} s`)));
      }
      return element("div", { class: "slider" }, ...rows);
    });
  }

  function tweens(snapshot) {
    if (!snapshot.tweens.length) return [none("none running")];
    const head = element("tr", {}, ...["object", "kind", "clock", "progress", "left", ""].map((name) => element("th", {}, name)));
    const rows = snapshot.tweens.map((t) => {
      const state = t.waiting ? "delay " : t.paused ? "paused " : "";
      const row = element("tr", { title: `id ${t.id}${t.name ? `, name ${t.name}` : ""}; loop ${t.loop}; ` +
                                         `${seconds(t.time)} a run, delay ${seconds(t.delay)}` +
                                         `${t.inSequence ? "; stepped by its sequence" : ""}` },
                          element("td", {}, t.object), element("td", { class: "kind" }, t.kind),
                          element("td", {}, t.clock),
                          element("td", {}, bar(t.progress, `${state}${Math.round(100 * t.progress)}%`)),
                          element("td", {}, seconds(t.timeLeft)),
                          element("td", {}, t.inSequence ? "" : pauseButton(t)));
      return row;
    });
    return [element("table", {}, element("thead", {}, head), element("tbody", {}, ...rows))];
  }

  function sequences(snapshot) {
    if (!snapshot.sequences.length) return [none("none running")];
    return snapshot.sequences.map((s) => {
      const cycle = s.cycle > 0 ? s.cycle : 1;
      const runs = s.runs === 1 ? "" : s.runs === 0 ? `run ${s.run + 1} (${s.loop}, for ever) ` : `run ${s.run + 1} of ${s.runs} (${s.loop}) `;
      const lanes = element("div", { class: "timeline" });
      for (const part of s.parts) {
        const lane = element("div", { class: "lane" });
        const block = element("span", { class: `part ${part.place}` });
        block.style.left = `${(100 * part.at) / cycle}%`;
        block.style.width = `${Math.max(0.5, (100 * part.length) / cycle)}%`;
        lane.append(block, element("span", { class: "name" }, part.object ? `${part.object} ${part.kind}` : part.kind));
        lanes.append(lane);
      }
      const cursor = element("span", { class: "cursor" });
      cursor.style.left = `${(100 * Math.min(1, Math.max(0, s.position / cycle)))}%`;
      lanes.append(cursor);
      return element("div", { class: "sequence" },
                     element("p", {}, `${s.object} `, element("span", { class: "dim" },
                             `${runs}${seconds(s.position)} of ${seconds(s.cycle)}${s.paused ? ", paused" : ""} `),
                             pauseButton(s)),
                     lanes);
    });
  }

  function ends(snapshot) {
    if (!snapshot.ends.length) return [none("no tween has ended yet")];
    return [element("ul", { class: "ends" }, ...snapshot.ends.map((e) =>
      element("li", {}, element("span", { class: "dim" }, `frame ${e.frame} `), `${e.object} ${e.kind} `,
              element("span", { class: `reason ${e.reason.split(" ")[0]}` }, e.reason))))];
  }

  function draw(snapshot) {
    last = snapshot;
    if (!snapshot) {
      panel.replaceChildren(none("no scene open"));
      return;
    }
    const parts = [element("p", { class: "dim" },
                           `frame ${snapshot.frame}   t = ${snapshot.time.toFixed(2)} s   time scale ${snapshot.timeScale.toFixed(2)}`)];
    if (snapshot.sliders.length) parts.push(section("Sliders", ...sliders(snapshot)));
    parts.push(section(`Live tweens (${snapshot.tweens.length})`, ...tweens(snapshot)),
               section(`Sequences (${snapshot.sequences.length})`, ...sequences(snapshot)),
               section("Last ends", ...ends(snapshot)));
    panel.replaceChildren(...parts);
  }

  function refresh(reader, pauser) {
    read = reader;
    pause = pauser;
    if (open() && read) draw(read());
  }

  // On the press, not the click: the panel is drawn again every frame, so a button pressed is gone
  // by the time it is released.
  panel.addEventListener("pointerdown", (event) => {
    const button = event.target.closest("button[data-slot]");
    if (!button || !pause) return;
    pause(button.dataset.slot.split(" ").map(Number));
    if (read) draw(read());
    event.preventDefault();
  });

  toggle.addEventListener("click", () => {
    panel.hidden = !panel.hidden;
    toggle.setAttribute("aria-expanded", String(open()));
    if (open() && read) draw(read());
  });

  // The snapshot the panel drew last (null while it is closed or before a frame).
  return { refresh, snapshot: () => last, open };
})();
