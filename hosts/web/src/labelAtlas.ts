// Troop label pictures packed into a few big canvases. Making a picture in a cell of a shared
// canvas costs about a fifteenth of making a canvas for it, so the pictures a frame lacks are made
// in that frame, and those of the numbers a turn is likely to bring are made ahead, when the page
// is idle. Oldest pages go first when the atlas is full; a cell is never drawn over: a page
// forgotten is replaced by a new canvas, so a frame still copying from it copies what it showed.

export interface Cell {
  page: HTMLCanvasElement;
  x: number; // the picture's box in the page, as its own canvas would have been
  y: number;
  w: number;
  h: number;
  ink: [number, number, number, number]; // the inked part, relative to the box
}

interface Shelf {
  y: number;
  h: number;
  x: number;
}

interface Page {
  canvas: HTMLCanvasElement;
  ctx: CanvasRenderingContext2D;
  shelves: Shelf[];
  top: number; // first row no shelf has taken
  keys: string[];
  font: string; // the font last set on ctx
  drawn: boolean; // pictures drawn since the last settle
}

const GUTTER = 2; // clear pixels between boxes: one on each side

export const labelFont = (px: number) => `700 ${px}px system-ui, sans-serif`;

export class LabelAtlas {
  private readonly cells = new Map<string, Cell>();
  private readonly pages: Page[] = [];
  private forgotten = 0;

  constructor(private readonly side = 1024, private readonly maxPages = 8) {}

  get(key: string): Cell | undefined {
    return this.cells.get(key);
  }
  get size(): number {
    return this.cells.size;
  }
  get pageCount(): number {
    return this.pages.length;
  }
  // Pages forgotten so far: a cell kept beside the atlas is as good as a lookup while this stays.
  get generation(): number {
    return this.forgotten;
  }

  // Device pixels a full atlas holds; the caller sizes how much it makes ahead by it.
  get capacity(): number {
    return this.side * this.side * this.maxPages;
  }

  // The outlined text, drawn as a canvas of its own would show it: centred in a box its width
  // plus room for the outline, `px` device pixels tall plus the same room.
  make(key: string, text: string, color: string, cssPx: number, dpr: number): Cell | undefined {
    const have = this.cells.get(key);
    if (have) return have;
    const px = Math.round(cssPx * dpr), pad = Math.ceil(px * 0.3);
    let page: Page | undefined = this.pages[this.pages.length - 1] ?? this.addPage();
    if (!page) return undefined;
    this.setFont(page, px);
    const m = page.ctx.measureText(text); // the same font on every page: measured once
    const w = Math.ceil(m.width) + 2 * pad, h = px + 2 * pad;
    if (w + GUTTER > this.side || h + GUTTER > this.side) return undefined;
    let spot = this.fit(page, w + GUTTER, h + GUTTER);
    if (!spot) {
      page = this.addPage();
      if (!page) return undefined;
      this.setFont(page, px);
      spot = this.fit(page, w + GUTTER, h + GUTTER);
      if (!spot) return undefined;
    }
    // Only the inked part is copied: blending the transparent room around it is half the cost.
    const line = Math.max(2, cssPx * 0.22) * dpr, o = line / 2 + 1;
    const ix0 = Math.floor(w / 2 - m.actualBoundingBoxLeft - o), iy0 = Math.floor(h / 2 - m.actualBoundingBoxAscent - o);
    const ix1 = Math.ceil(w / 2 + m.actualBoundingBoxRight + o), iy1 = Math.ceil(h / 2 + m.actualBoundingBoxDescent + o);
    // Cut to the box, as the edges of a canvas of its own cut a big label's outline; the gutter
    // keeps what a scaled copy samples beyond the box clear of the next picture. Ink that stays
    // inside the box needs no clip (saving and clipping is a good part of a picture's cost).
    const g = page.ctx, x = spot[0] + 1, y = spot[1] + 1, cx = x + w / 2, cy = y + h / 2;
    const clip = ix0 < 0 || iy0 < 0 || ix1 > w || iy1 > h;
    if (clip) {
      g.save();
      g.beginPath();
      g.rect(x, y, w, h);
      g.clip();
    }
    g.lineWidth = line;
    g.strokeStyle = "rgba(0,0,0,0.7)";
    g.strokeText(text, cx, cy);
    g.fillStyle = color;
    g.fillText(text, cx, cy);
    if (clip) g.restore();
    const x0 = Math.max(0, ix0), y0 = Math.max(0, iy0), x1 = Math.min(w, ix1), y1 = Math.min(h, iy1);
    const cell: Cell = { page: page.canvas, x, y, w, h, ink: x1 > x0 && y1 > y0 ? [x0, y0, x1 - x0, y1 - y0] : [0, 0, w, h] };
    this.cells.set(key, cell);
    page.keys.push(key);
    page.drawn = true;
    return cell;
  }

  // Canvas drawing is deferred until the canvas is read: the pages are made to draw now, while the
  // page is idle, and not in the frame that first copies from them.
  settle(): void {
    for (const p of this.pages)
      if (p.drawn) {
        p.drawn = false;
        p.ctx.getImageData(0, 0, 1, 1);
      }
  }

  private setFont(page: Page, px: number): void {
    const f = labelFont(px);
    if (page.font !== f) page.ctx.font = page.font = f; // parsing a font is dear
  }

  // A free spot on a shelf as tall as the box (labels of one size share shelves), or a new shelf.
  private fit(page: Page, w: number, h: number): [number, number] | null {
    for (const s of page.shelves)
      if (s.h === h && s.x + w <= this.side) {
        const at: [number, number] = [s.x, s.y];
        s.x += w;
        return at;
      }
    if (page.top + h > this.side) return null;
    page.shelves.push({ y: page.top, h, x: w });
    page.top += h;
    return [0, page.top - h];
  }

  // A fresh page; past the limit the oldest page's pictures are forgotten. The page is a new
  // canvas: the old one may still be the source of a frame not on screen yet.
  private addPage(): Page | undefined {
    if (this.pages.length >= this.maxPages) {
      for (const k of this.pages.shift()!.keys) this.cells.delete(k);
      this.forgotten++;
    }
    const canvas = document.createElement("canvas");
    canvas.width = canvas.height = this.side;
    // Read back on purpose (settle), so kept in memory from the start rather than moved there by
    // the browser after a few readbacks.
    const ctx = canvas.getContext("2d", { willReadFrequently: true });
    if (!ctx) return undefined;
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.lineJoin = "round";
    const page: Page = { canvas, ctx, shelves: [], top: 0, keys: [], font: "", drawn: false };
    this.pages.push(page);
    return page;
  }
}

// Copies a picture scaled into the box (x, y, w, h) on the map, its inked part only.
export function copyCell(ctx: CanvasRenderingContext2D, c: Cell, x: number, y: number, w: number, h: number): void {
  const sx = w / c.w, sy = h / c.h, [ix, iy, iw, ih] = c.ink;
  ctx.drawImage(c.page, c.x + ix, c.y + iy, iw, ih, x + ix * sx, y + iy * sy, iw * sx, ih * sy);
}
