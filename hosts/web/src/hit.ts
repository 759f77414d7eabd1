// Which region is under a point. The module answers (cq_region_at, the core's RegionAt: the
// even-odd test over a region's outline rings and, for a finger, a reach that prefers the region
// whose troop label is nearest when several small regions lie under it); the page keeps the
// shapes only to draw them.
import type { CoreExports } from "./core";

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

let core: Pick<CoreExports, "cq_region_at"> | null = null;

// The module whose map the shapes were read from.
export function useCore(x: Pick<CoreExports, "cq_region_at">): void {
  core = x;
}

// The region at (x, y) in world units, or -1. `shapes` are the map's, as read from the module that
// answers. `tolerance` (world units) is how far a finger reaches; a region containing the point
// wins unless it is small (both sides under `small`), in which case every region within reach
// competes and the nearest label wins.
export function pick(shapes: readonly Shape[], x: number, y: number, tolerance = 0, small = 0): number {
  if (!core || shapes.length === 0) return -1;
  return core.cq_region_at(x, y, tolerance, small);
}
