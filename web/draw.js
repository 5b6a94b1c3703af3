// Draws a frame's display list (player/display_list.h) on a Canvas 2D context, command by command,
// as player/renderer.cpp draws it with cairo: the same transforms and boxes, so every shape lands
// on the same pixels; text is laid out like pango's (bold DejaVu Sans, wrapped by words, centred
// in its box) and only its rasterisation differs.
"use strict";

const PagewheelDraw = (() => {
  // DrawKind and the row layout web_player.cpp packs each command into.
  const Kind = { Fill: 0, Rectangle: 1, Picture: 2, Text: 3, Ring: 4, KeyCap: 5, Clip: 6, Unclip: 7 };
  const F = { kind: 0, xx: 1, yx: 2, xy: 3, yy: 4, x0: 5, y0: 6, scale: 7, x: 8, y: 9, width: 10, height: 11,
              r: 12, g: 13, b: 14, a: 15, picture: 16, fontSize: 17, alignment: 18, wrap: 19 };
  const Alignment = { Left: 0, Center: 1, Right: 2 };
  const fontFamily = '"DejaVu Sans", "Verdana", sans-serif';

  const css = (r, g, b, a) =>
    `rgba(${Math.round(r * 255)}, ${Math.round(g * 255)}, ${Math.round(b * 255)}, ${a})`;

  // Pictures as canvases, made once per picture and its pixels (premultiplied 0xAARRGGBB).
  const pictures = new Map();
  function pictureCanvas(picture) {
    const cached = pictures.get(picture.id);
    if (cached && cached.pixelsAt === picture.pixelsAt) return cached;
    const canvas = document.createElement("canvas");
    canvas.width = picture.width;
    canvas.height = picture.height;
    const context = canvas.getContext("2d");
    const image = context.createImageData(picture.width, picture.height);
    const out = image.data;
    const pixels = picture.pixels;
    for (let i = 0; i < pixels.length; ++i) {
      const p = pixels[i];
      const a = p >>> 24;
      const unmultiply = a ? 255 / a : 0;
      out[4 * i] = Math.round(((p >>> 16) & 0xff) * unmultiply);
      out[4 * i + 1] = Math.round(((p >>> 8) & 0xff) * unmultiply);
      out[4 * i + 2] = Math.round((p & 0xff) * unmultiply);
      out[4 * i + 3] = a;
    }
    context.putImageData(image, 0, 0);
    const entry = { canvas, pixelsAt: picture.pixelsAt, tinted: new Map() };
    pictures.set(picture.id, entry);
    return entry;
  }

  // The picture multiplied by a colour, keeping its own alpha (cairo: MULTIPLY, then its mask).
  function tintedCanvas(entry, r, g, b) {
    const key = `${r},${g},${b}`;
    let canvas = entry.tinted.get(key);
    if (canvas) return canvas;
    canvas = document.createElement("canvas");
    canvas.width = entry.canvas.width;
    canvas.height = entry.canvas.height;
    const context = canvas.getContext("2d");
    context.drawImage(entry.canvas, 0, 0);
    context.globalCompositeOperation = "multiply";
    context.fillStyle = css(r, g, b, 1);
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.globalCompositeOperation = "destination-in";
    context.drawImage(entry.canvas, 0, 0);
    entry.tinted.set(key, canvas);
    return canvas;
  }

  function setFont(context, size) {
    context.font = `bold ${size}px ${fontFamily}`;
  }

  // Lines of a paragraph no wider than `width`, broken between words, and inside a word too long
  // for a line of its own (pango's word-char wrapping).
  function wrapLines(context, paragraph, width) {
    const lines = [];
    let line = "";
    for (const word of paragraph.split(/(?<=\s)/)) {
      const candidate = line + word;
      if (!line || context.measureText(candidate.trimEnd()).width <= width) {
        line = candidate;
      } else {
        lines.push(line.trimEnd());
        line = word;
      }
      while (context.measureText(line.trimEnd()).width > width && line.length > 1) {
        let cut = line.length - 1;
        while (cut > 1 && context.measureText(line.slice(0, cut)).width > width) --cut;
        lines.push(line.slice(0, cut));
        line = line.slice(cut);
      }
    }
    lines.push(line.trimEnd());
    return lines;
  }

  // A text run laid out as renderer.cpp asks pango to: in a y-down frame at the box's upper-left
  // corner, wrapped to the box's width when asked, the block centred in the box's height.
  function drawText(context, row, text) {
    const width = row[F.width], height = row[F.height];
    context.translate(row[F.x], row[F.y] + height);
    context.scale(1, -1);
    setFont(context, row[F.fontSize]);
    const metrics = context.measureText("Hg");
    const ascent = metrics.fontBoundingBoxAscent, lineHeight = ascent + metrics.fontBoundingBoxDescent;
    const wrap = row[F.wrap] !== 0 && width > 0;
    const lines = [];
    for (const paragraph of text.split("\n")) {
      if (wrap) lines.push(...wrapLines(context, paragraph, width));
      else lines.push(paragraph);
    }
    const widths = lines.map((line) => context.measureText(line).width);
    const blockWidth = Math.ceil(Math.max(...widths)), blockHeight = Math.ceil(lines.length * lineHeight);
    const alignment = row[F.alignment];
    const layoutWidth = wrap ? width : blockWidth;
    let left = 0;
    if (!wrap) {
      if (alignment === Alignment.Center) left = (width - blockWidth) / 2;
      else if (alignment === Alignment.Right) left = width - blockWidth;
    }
    const top = (height - blockHeight) / 2;
    context.fillStyle = css(row[F.r], row[F.g], row[F.b], row[F.a]);
    context.textBaseline = "alphabetic";
    lines.forEach((line, i) => {
      let x = left;
      if (alignment === Alignment.Center) x += (layoutWidth - widths[i]) / 2;
      else if (alignment === Alignment.Right) x += layoutWidth - widths[i];
      context.fillText(line, x, top + ascent + i * lineHeight);
    });
  }

  function drawPicture(context, row, picture) {
    if (!picture || picture.width <= 0 || picture.height <= 0) return;
    const entry = pictureCanvas(picture);
    const width = row[F.width], height = row[F.height];
    const tinted = row[F.r] < 1 || row[F.g] < 1 || row[F.b] < 1;
    // Pictures are stored from the top row down; the local plane has y up.
    context.translate(row[F.x], row[F.y] + height);
    context.scale(width / picture.width, -height / picture.height);
    context.globalAlpha = row[F.a];
    context.drawImage(tinted ? tintedCanvas(entry, row[F.r], row[F.g], row[F.b]) : entry.canvas, 0, 0);
  }

  function drawRing(context, row) {
    context.beginPath();
    context.arc(row[F.x], row[F.y], row[F.width], 0, 2 * Math.PI);
    // White on a dark edge, so it shows on light pages and dark backgrounds alike.
    context.strokeStyle = "rgba(0, 0, 0, 0.55)";
    context.lineWidth = 8;
    context.stroke();
    context.strokeStyle = "rgba(255, 255, 255, 0.95)";
    context.lineWidth = 4;
    context.stroke();
  }

  function drawKeyCap(context, row, text) {
    setFont(context, row[F.fontSize]);
    const metrics = context.measureText(text);
    const textHeight = metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent;
    const h = row[F.height], w = Math.max(h, Math.ceil(metrics.width) + 48), x = row[F.x], y = row[F.y];
    context.fillStyle = "rgba(255, 255, 255, 0.9)";
    context.fillRect(x, y, w, h);
    context.strokeStyle = "rgba(0, 0, 0, 0.6)";
    context.lineWidth = 2;
    context.strokeRect(x, y, w, h);
    context.fillStyle = css(0.1, 0.1, 0.1, 1);
    context.textBaseline = "alphabetic";
    context.fillText(text, x + (w - metrics.width) / 2, y + (h - textHeight) / 2 + metrics.fontBoundingBoxAscent);
  }

  // frame: { width, height, count, stride, rows (Float64Array), text(i), picture(index) } where
  // picture gives { id, width, height, pixels (Uint32Array), pixelsAt }.
  function drawList(context, frame) {
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "low";
    // Clips nest: each Clip saves the context and clips it, its Unclip restores it.
    let openClips = 0;
    for (let i = 0; i < frame.count; ++i) {
      const row = frame.rows.subarray(i * frame.stride, (i + 1) * frame.stride);
      const kind = row[F.kind];
      if (kind === Kind.Clip) {
        context.save();
        context.setTransform(row[F.xx], row[F.yx], row[F.xy], row[F.yy], row[F.x0], row[F.y0]);
        context.beginPath();
        context.rect(row[F.x], row[F.y], row[F.width], row[F.height]);
        context.clip();
        ++openClips;
        continue;
      }
      if (kind === Kind.Unclip) {
        if (openClips > 0) {
          context.restore();
          --openClips;
        }
        continue;
      }
      context.save();
      if (kind === Kind.Fill) {
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.fillStyle = css(row[F.r], row[F.g], row[F.b], 1);
        context.fillRect(0, 0, frame.width, frame.height);
      } else if (kind === Kind.Ring) {
        context.setTransform(1, 0, 0, 1, 0, 0);
        drawRing(context, row);
      } else if (kind === Kind.KeyCap) {
        context.setTransform(1, 0, 0, 1, 0, 0);
        drawKeyCap(context, row, frame.text(i));
      } else {
        context.setTransform(row[F.xx], row[F.yx], row[F.xy], row[F.yy], row[F.x0], row[F.y0]);
        if (row[F.scale] !== 1) context.scale(row[F.scale], row[F.scale]);
        if (kind === Kind.Rectangle) {
          context.fillStyle = css(row[F.r], row[F.g], row[F.b], row[F.a]);
          context.fillRect(row[F.x], row[F.y], row[F.width], row[F.height]);
        } else if (kind === Kind.Picture) {
          drawPicture(context, row, frame.picture(row[F.picture]));
        } else if (kind === Kind.Text) {
          drawText(context, row, frame.text(i));
        }
      }
      context.restore();
    }
    // A list that leaves clips open does not clip the next frame.
    for (; openClips > 0; --openClips) context.restore();
  }

  return { drawList };
})();
