// Which troop labels must be drawn whatever crowds them: the player's own, the selected source's
// and its targets'. A player has to see their own troops and what a tap is about to send or fight;
// other labels give way to these where labels crowd.
import type { Core } from "./core";

export const MIN_LABEL_PX = 9; // CSS pixels: smaller is unreadable

// RegionMark bits (src/shell/RegionMarks.h) that keep a label on the map.
const MARK_OWN = 1, MARK_SOURCE = 8, MARK_TARGETS = 16 | 32 | 64;
const ALWAYS = MARK_OWN | MARK_SOURCE | MARK_TARGETS;

// The core's marks table, one byte per region; null before any game.
function regionMarks(core: Core, n: number): Uint8Array | null {
  const x = core.x as Core["x"] & { cq_region_marks(): number };
  const ptr = x.cq_region_marks();
  return ptr ? new Uint8Array(x.memory.buffer, ptr, n) : null;
}

// A frame's label order: the labels that must show first, then the others, each group in `order`
// (biggest first). `always[r]` is set for the first group.
export class LabelPriority {
  readonly always: Uint8Array;
  private readonly out: Int32Array;

  constructor(private readonly core: Core, private readonly order: Int32Array) {
    this.always = new Uint8Array(order.length);
    this.out = new Int32Array(order.length);
  }

  // Read once per drawn frame: a selection, a conquest or an alliance changes the marks.
  frameOrder(): Int32Array {
    const marks = regionMarks(this.core, this.order.length);
    let n = 0;
    for (const r of this.order) {
      const a = marks !== null && (marks[r] & ALWAYS) !== 0;
      this.always[r] = a ? 1 : 0;
      if (a) this.out[n++] = r;
    }
    for (const r of this.order) if (!this.always[r]) this.out[n++] = r;
    return this.out;
  }
}
