// Which region is under a point: the even-odd test over a region's outline rings, and for a
// finger, a tolerance that prefers the region whose troop label is nearest when several small
// regions lie under it.

export interface Shape {
  minX: number;
  minY: number;
  maxX: number;
  maxY: number;
  labelX: number;
  labelY: number;
  points: Float32Array; // x, y pairs, world units
  starts: Uint32Array; // ring k: points [starts[k], starts[k + 1])
}

export function contains(s: Shape, x: number, y: number): boolean {
  if (x < s.minX || x > s.maxX || y < s.minY || y > s.maxY) return false;
  let inside = false;
  const p = s.points;
  for (let k = 0; k + 1 < s.starts.length; k++) {
    const a = s.starts[k], b = s.starts[k + 1];
    for (let i = a, j = b - 1; i < b; j = i++) {
      const xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
      if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
    }
  }
  return inside;
}

// Distance from the point to the nearest edge of the outline.
export function edgeDistance(s: Shape, x: number, y: number): number {
  let best = Infinity;
  const p = s.points;
  for (let k = 0; k + 1 < s.starts.length; k++) {
    const a = s.starts[k], b = s.starts[k + 1];
    for (let i = a, j = b - 1; i < b; j = i++) {
      const x1 = p[2 * j], y1 = p[2 * j + 1], dx = p[2 * i] - x1, dy = p[2 * i + 1] - y1;
      const len2 = dx * dx + dy * dy;
      let t = len2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / len2 : 0;
      t = t < 0 ? 0 : t > 1 ? 1 : t;
      const ex = x1 + t * dx - x, ey = y1 + t * dy - y;
      const d = ex * ex + ey * ey;
      if (d < best) best = d;
    }
  }
  return Math.sqrt(best);
}

// The region at (x, y), or -1. `tolerance` (world units) is how far a finger reaches; a region
// containing the point wins unless it is small (both sides under `small`), in which case every
// region within reach competes and the nearest label wins.
export function pick(shapes: readonly Shape[], x: number, y: number, tolerance = 0, small = 0): number {
  let inside = -1;
  for (let r = 0; r < shapes.length; r++)
    if (contains(shapes[r], x, y)) {
      inside = r;
      break;
    }
  if (tolerance <= 0) return inside;
  if (inside >= 0) {
    const s = shapes[inside];
    if (s.maxX - s.minX >= small || s.maxY - s.minY >= small) return inside;
  }
  let best = -1, bestD = Infinity;
  for (let r = 0; r < shapes.length; r++) {
    const s = shapes[r];
    if (x < s.minX - tolerance || x > s.maxX + tolerance || y < s.minY - tolerance || y > s.maxY + tolerance) continue;
    if (r !== inside && edgeDistance(s, x, y) > tolerance) continue;
    const d = Math.hypot(s.labelX - x, s.labelY - y);
    if (d < bestD) {
      bestD = d;
      best = r;
    }
  }
  return best;
}
