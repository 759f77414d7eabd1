// What the map shows beyond a region's colour, from the core's marks table (one byte a region):
// the player's land ringed, allies striped, the emerging empire cross-hatched, and the regions a
// selection reaches hatched under a moving outline with a badge for what a tap there does. With
// colour-blind patterns on, every kind also gets a pattern of its own, so nothing rests on hue.
// Pure drawing on any 2D context, so the layer can be drawn off the page's thread too.

import { MARK_ALLY, MARK_EMPIRE, MARK_OWN, MARK_SOURCE, MARK_TARGET_ATTACK as MARK_ATTACK, MARK_TARGET_GIFT as MARK_GIFT,
  MARK_TARGET_MOVE as MARK_MOVE, LABEL_BADGE_SPAN } from "./generated/constants";

export const MARK_TARGET = MARK_MOVE | MARK_GIFT | MARK_ATTACK;
// Marks drawn into the region layer (they change with the board); the rest are drawn every frame.
export const LAYER_MARKS = MARK_OWN | MARK_ALLY | MARK_EMPIRE;

type Ctx2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;
type Pattern = "stripes" | "dots" | "bigDots" | "cross" | "hatch" | "hatchDark";

// Move is cyan, gift gold, attack red: apart in hue for most eyes, in lightness for the rest, and
// the badges' shapes differ for everyone.
export const TARGET_COLOR: Record<number, string> = { [MARK_MOVE]: "#35d0ff", [MARK_GIFT]: "#ffd23f", [MARK_ATTACK]: "#ff4530" };
const OWN_RING = "#ffffff";

function tile(size: number): [OffscreenCanvas | HTMLCanvasElement, OffscreenCanvasRenderingContext2D | CanvasRenderingContext2D | null] {
  if (typeof OffscreenCanvas !== "undefined") {
    const c = new OffscreenCanvas(size, size);
    return [c, c.getContext("2d")];
  }
  const c = document.createElement("canvas");
  c.width = c.height = size;
  return [c, c.getContext("2d")];
}

// One tile of a pattern in device pixels; `strong` is the colour-blind variant (more contrast).
function patternTile(kind: Pattern, dpr: number, strong: boolean): OffscreenCanvas | HTMLCanvasElement {
  const s = Math.max(4, Math.round((kind === "dots" ? 7 : 8) * dpr));
  const [c, g] = tile(s);
  if (!g) return c;
  const line = (color: string, width: number, flip: boolean) => {
    g.strokeStyle = color;
    g.lineWidth = width;
    g.beginPath();
    // Three strokes so the tile joins its neighbours without gaps at the corners.
    for (const o of [-s, 0, s]) {
      g.moveTo(o, flip ? s : 0);
      g.lineTo(o + s, flip ? 0 : s);
    }
    g.stroke();
  };
  switch (kind) {
    case "stripes":
      line(strong ? "rgba(255,255,255,0.85)" : "rgba(255,255,255,0.42)", (strong ? 2.2 : 1.6) * dpr, true);
      break;
    case "dots":
    case "bigDots":
      g.fillStyle = strong ? "rgba(255,255,255,0.95)" : "rgba(255,255,255,0.5)";
      g.beginPath();
      g.arc(s / 2, s / 2, (kind === "bigDots" ? 3.1 : strong ? 1.5 : 1.2) * dpr, 0, Math.PI * 2);
      g.fill();
      break;
    case "cross":
      line(strong ? "rgba(0,0,0,0.8)" : "rgba(0,0,0,0.38)", (strong ? 1.6 : 1.2) * dpr, false);
      line(strong ? "rgba(0,0,0,0.8)" : "rgba(0,0,0,0.38)", (strong ? 1.6 : 1.2) * dpr, true);
      break;
    case "hatch":
      line(strong ? "rgba(255,255,255,0.9)" : "rgba(255,255,255,0.55)", (strong ? 2.6 : 2) * dpr, false);
      break;
    case "hatchDark":
      line("rgba(0,0,0,0.85)", 2.6 * dpr, false);
      line("rgba(0,0,0,0.85)", 2.6 * dpr, true);
      break;
  }
  return c;
}

const patterns = new WeakMap<object, Map<string, CanvasPattern | null>>();

// A pattern whose tiles are device pixels whatever the context's transform, so stripes keep their
// width at every zoom.
function pattern(ctx: Ctx2D, kind: Pattern, dpr: number, strong: boolean): CanvasPattern | null {
  let cache = patterns.get(ctx);
  if (!cache) patterns.set(ctx, (cache = new Map()));
  const key = `${kind}|${dpr}|${strong}`;
  let p = cache.get(key);
  if (p === undefined) {
    p = ctx.createPattern(patternTile(kind, dpr, strong), "repeat");
    cache.set(key, p);
  }
  if (p) p.setTransform(ctx.getTransform().inverse());
  return p;
}

function union(regionPath: (r: number) => Path2D, marks: Uint8Array, bit: number): Path2D | null {
  let path: Path2D | null = null;
  for (let r = 0; r < marks.length; r++)
    if (marks[r] & bit) (path ??= new Path2D()).addPath(regionPath(r));
  return path;
}

// The layer's marks, drawn after its fills and borders in its world transform (k device pixels a
// world unit, y up).
export function drawLayerMarks(
  ctx: Ctx2D,
  regionPath: (r: number) => Path2D,
  marks: Uint8Array,
  k: number,
  dpr: number,
  colourBlind: boolean,
): void {
  const fillWith = (bit: number, kind: Pattern) => {
    const path = union(regionPath, marks, bit);
    const p = path && pattern(ctx, kind, dpr, colourBlind);
    if (!path || !p) return;
    ctx.fillStyle = p;
    ctx.fill(path, "evenodd");
  };
  fillWith(MARK_ALLY, "stripes");
  fillWith(MARK_EMPIRE, "cross");
  if (colourBlind) fillWith(MARK_OWN, "dots");
  const own = union(regionPath, marks, MARK_OWN);
  if (!own) return;
  // The ring lies just outside the player's land: clipped to everything but that land, the
  // borders between the player's own regions vanish and only the frontier and coast remain.
  ctx.save();
  const outside = new Path2D();
  outside.rect(-1e9, -1e9, 2e9, 2e9);
  outside.addPath(own);
  ctx.clip(outside, "evenodd");
  ctx.lineJoin = "round";
  const ring = (colourBlind ? 3.5 : 2.5) * dpr;
  ctx.strokeStyle = "rgba(0,0,0,0.85)";
  ctx.lineWidth = (2 * (ring + 1.5 * dpr)) / k;
  ctx.stroke(own);
  ctx.strokeStyle = OWN_RING;
  ctx.lineWidth = (2 * ring) / k;
  ctx.stroke(own);
  ctx.restore();
}

// The selection's marks for one frame, in the map's world transform: each target hatched under a
// moving outline in its kind's colour, the source under a steady white one. `now` in ms; with
// `still` (reduced motion) the outlines do not move.
export function drawFrameMarks(
  ctx: Ctx2D,
  regionPath: (r: number) => Path2D,
  marks: Uint8Array,
  k: number,
  dpr: number,
  now: number,
  still: boolean,
  colourBlind: boolean,
): boolean {
  let any = false;
  const px = dpr / k;
  const dash = 7 * px, gap = 5 * px;
  ctx.lineJoin = "round";
  for (let r = 0; r < marks.length; r++) {
    const m = marks[r];
    if (!(m & (MARK_TARGET | MARK_SOURCE))) continue;
    any = true;
    const path = regionPath(r);
    if (m & MARK_TARGET) {
      const kind = m & MARK_TARGET;
      const hatch = pattern(ctx, colourBlind && kind === MARK_ATTACK ? "hatchDark" : colourBlind && kind === MARK_GIFT ? "bigDots" : "hatch", dpr, colourBlind);
      if (hatch) {
        ctx.fillStyle = hatch;
        ctx.fill(path, "evenodd");
      }
      ctx.setLineDash([]);
      ctx.strokeStyle = "rgba(0,0,0,0.8)";
      ctx.lineWidth = 5 * px;
      ctx.stroke(path);
      ctx.setLineDash([dash, gap]);
      ctx.lineDashOffset = still ? 0 : -((now / 40) % 12) * px;
      ctx.strokeStyle = TARGET_COLOR[kind] ?? "#fff";
      ctx.lineWidth = 3 * px;
      ctx.stroke(path);
      ctx.setLineDash([]);
    } else {
      ctx.setLineDash([]);
      ctx.strokeStyle = "rgba(0,0,0,0.85)";
      ctx.lineWidth = 6 * px;
      ctx.stroke(path);
      ctx.strokeStyle = "#ffffff";
      ctx.lineWidth = 3.5 * px;
      ctx.stroke(path);
    }
  }
  return any;
}

// CSS pixels a badge takes beside its label (the core's label layout leaves it the room).
export const BADGE_SPAN = LABEL_BADGE_SPAN;

// A round badge beside a target's troop label, on its row, with what a tap there does: an arrow
// (move), a plus (gift), a cross (attack). Above the label it sat on the label of the region
// above. Screen space in device pixels: (x, cy) is its centre.
export function drawBadge(ctx: Ctx2D, kind: number, x: number, cy: number, dpr: number): void {
  const rad = 9 * dpr;
  ctx.beginPath();
  ctx.arc(x, cy, rad, 0, Math.PI * 2);
  ctx.fillStyle = TARGET_COLOR[kind] ?? "#fff";
  ctx.fill();
  ctx.lineWidth = 2 * dpr;
  ctx.strokeStyle = "#111";
  ctx.stroke();
  ctx.beginPath();
  const a = 4.5 * dpr;
  if (kind === MARK_MOVE) {
    ctx.moveTo(x - a, cy);
    ctx.lineTo(x + a, cy);
    ctx.moveTo(x + a * 0.2, cy - a * 0.8);
    ctx.lineTo(x + a, cy);
    ctx.lineTo(x + a * 0.2, cy + a * 0.8);
  } else if (kind === MARK_GIFT) {
    ctx.moveTo(x - a, cy);
    ctx.lineTo(x + a, cy);
    ctx.moveTo(x, cy - a);
    ctx.lineTo(x, cy + a);
  } else {
    ctx.moveTo(x - a, cy - a);
    ctx.lineTo(x + a, cy + a);
    ctx.moveTo(x + a, cy - a);
    ctx.lineTo(x - a, cy + a);
  }
  ctx.lineCap = "round";
  ctx.lineWidth = 2.2 * dpr;
  ctx.strokeStyle = "#111";
  ctx.stroke();
  ctx.lineCap = "butt";
}

// The marks whose change means the layer must be drawn again.
export function layerMarksDiffer(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return true;
  for (let i = 0; i < a.length; i++) if ((a[i] ^ b[i]) & LAYER_MARKS) return true;
  return false;
}
