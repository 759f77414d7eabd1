// Colours of the drawn map at a few points inside each region, for comparing two drawings of the
// same scene: points well inside the region's outline (so either detail level covers them), away
// from troop labels and sea links, read from the map's drawing buffer.
import type { Page } from "playwright-core";

export interface Sample {
  region: number;
  x: number; // CSS pixels
  y: number;
}

// Picks the points for the page's current view. `margin`: CSS pixels kept from any edge.
export function pickPoints(page: Page, margin = 6, perRegion = 3): Promise<Sample[]> {
  return page.evaluate(
    ({ margin, perRegion }) => {
      type X = Record<string, (...a: number[]) => number>;
      const c = (window as unknown as {
        conquest: {
          core: { x: X; f32(p: number, n: number): Float32Array; u32(p: number, n: number): Uint32Array; i32(p: number, n: number): Int32Array };
          camera(): { x: number; y: number; size: number; cssW: number; cssH: number };
          drawnLabels(): { drawn: { box: number[] }[] };
        };
      }).conquest;
      const x = c.core.x, v = c.camera();
      const k = v.cssH / (2 * v.size);
      const toScreen = (wx: number, wy: number) => [(wx - v.x) * k + v.cssW / 2, v.cssH / 2 - (wy - v.y) * k];
      const n = x.cq_region_count();
      // Screen-space segments a point must keep clear of: the sea links between label points.
      const labelAt = (r: number) => {
        const b = c.core.f32(x.cq_region_box(r), 6);
        return toScreen(b[4], b[5]);
      };
      const links = c.core.i32(x.cq_sea_links(), x.cq_sea_link_count() * 2).slice();
      const segs: number[][] = [];
      for (let i = 0; i < links.length; i += 2) segs.push([...labelAt(links[i]), ...labelAt(links[i + 1])]);
      const segDist = (px: number, py: number, s: number[]) => {
        const dx = s[2] - s[0], dy = s[3] - s[1], l2 = dx * dx + dy * dy;
        const t = l2 > 0 ? Math.max(0, Math.min(1, ((px - s[0]) * dx + (py - s[1]) * dy) / l2)) : 0;
        return Math.hypot(s[0] + t * dx - px, s[1] + t * dy - py);
      };
      const boxes = c.drawnLabels().drawn.map((d) => d.box);
      const out: { region: number; x: number; y: number }[] = [];
      for (let r = 0; r < n; r++) {
        const rings = x.cq_outline_ring_count(r, 1), pc = x.cq_outline_point_count(r, 1);
        if (rings <= 0 || pc <= 0) continue;
        const starts = c.core.u32(x.cq_outline_ring_starts(r, 1), rings + 1).slice();
        const w = c.core.f32(x.cq_outline_points(r, 1), pc * 2).slice();
        const p = new Float32Array(w.length);
        let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
        for (let i = 0; i < pc; i++) {
          const [sx, sy] = toScreen(w[2 * i], w[2 * i + 1]);
          p[2 * i] = sx;
          p[2 * i + 1] = sy;
          x0 = Math.min(x0, sx);
          x1 = Math.max(x1, sx);
          y0 = Math.min(y0, sy);
          y1 = Math.max(y1, sy);
        }
        if (x1 < 0 || y1 < 0 || x0 > v.cssW || y0 > v.cssH || x1 - x0 < 2 * margin || y1 - y0 < 2 * margin) continue;
        const inside = (px: number, py: number) => {
          let inn = false;
          for (let kk = 0; kk + 1 < starts.length; kk++)
            for (let i = starts[kk], j = starts[kk + 1] - 1; i < starts[kk + 1]; j = i++) {
              const xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
              if (yi > py !== yj > py && px < ((xj - xi) * (py - yi)) / (yj - yi) + xi) inn = !inn;
            }
          return inn;
        };
        const edge = (px: number, py: number) => {
          let best = Infinity;
          for (let kk = 0; kk + 1 < starts.length; kk++)
            for (let i = starts[kk], j = starts[kk + 1] - 1; i < starts[kk + 1]; j = i++)
              best = Math.min(best, segDist(px, py, [p[2 * j], p[2 * j + 1], p[2 * i], p[2 * i + 1]]));
          return best;
        };
        const found: number[][] = [];
        const step = Math.max(3, Math.min(x1 - x0, y1 - y0) / 8);
        for (let py = Math.max(margin, y0 + margin); py < Math.min(v.cssH - margin, y1 - margin); py += step)
          for (let px = Math.max(margin, x0 + margin); px < Math.min(v.cssW - margin, x1 - margin); px += step) {
            const qx = Math.round(px) + 0.5, qy = Math.round(py) + 0.5;
            if (!inside(qx, qy) || edge(qx, qy) < margin) continue;
            if (boxes.some((b) => qx > b[0] - margin && qx < b[2] + margin && qy > b[1] - margin && qy < b[3] + margin)) continue;
            if (segs.some((s) => segDist(qx, qy, s) < margin)) continue;
            found.push([qx, qy]);
          }
        for (let i = 0; i < Math.min(perRegion, found.length); i++) {
          const [qx, qy] = found[Math.floor((i * found.length) / Math.min(perRegion, found.length))];
          out.push({ region: r, x: qx, y: qy });
        }
      }
      return out;
    },
    { margin, perRegion },
  );
}

// The map's own drawing buffer at the points, drawn afresh with the loop paused: what the drawing
// made, whatever the compositor shows at the moment of a screenshot.
export function drawnColours(page: Page, points: Sample[]): Promise<number[][]> {
  return page.evaluate((points) => {
    const c = (window as unknown as {
      conquest: { pause(p: boolean): void; camera(): { dpr: number }; map: { dirty: boolean; draw(v: unknown): boolean } };
    }).conquest;
    const canvas = document.getElementById("map") as HTMLCanvasElement;
    c.pause(true);
    try {
      c.map.dirty = true;
      const v = c.camera();
      c.map.draw(v);
      const ctx = canvas.getContext("2d")!;
      return points.map((p) => {
        const d = ctx.getImageData(Math.floor(p.x * v.dpr), Math.floor(p.y * v.dpr), 1, 1).data;
        return [d[0], d[1], d[2]];
      });
    } finally {
      c.pause(false);
    }
  }, points);
}
