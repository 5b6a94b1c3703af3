// The page's tween inspector: the same panel as `player window --inspect`, in HTML, behind the
// header's toggle. It draws the module's snapshot of the last frame (pw_inspect, JSON): the
// sliders' page, move and timer, the live tweens with their clock, progress and time left, the
// sequences as timelines and the last end reasons. page.js hands it a reader after every frame;
// the snapshot is read only while the panel is open.
"use strict";

const PagewheelInspector = (() => {
  const panel = document.getElementById("inspector");
  const toggle = document.getElementById("inspect-toggle");
  let read = null;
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
    const head = element("tr", {}, ...["object", "kind", "clock", "progress", "left"].map((name) => element("th", {}, name)));
    const rows = snapshot.tweens.map((t) => {
      const state = t.waiting ? "delay " : t.paused ? "paused " : "";
      const row = element("tr", { title: `id ${t.id}${t.name ? `, name ${t.name}` : ""}; loop ${t.loop}; ` +
                                         `${seconds(t.time)} a run, delay ${seconds(t.delay)}` +
                                         `${t.inSequence ? "; stepped by its sequence" : ""}` },
                          element("td", {}, t.object), element("td", { class: "kind" }, t.kind),
                          element("td", {}, t.clock),
                          element("td", {}, bar(t.progress, `${state}${Math.round(100 * t.progress)}%`)),
                          element("td", {}, seconds(t.timeLeft)));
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
                             `${runs}${seconds(s.position)} of ${seconds(s.cycle)}${s.paused ? ", paused" : ""}`)),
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

  function refresh(reader) {
    read = reader;
    if (open() && read) draw(read());
  }

  toggle.addEventListener("click", () => {
    panel.hidden = !panel.hidden;
    toggle.setAttribute("aria-expanded", String(open()));
    if (open() && read) draw(read());
  });

  // The snapshot the panel drew last (null while it is closed or before a frame).
  return { refresh, snapshot: () => last, open };
})();
