// Which troop labels must be drawn whatever crowds them: the player's own, the selected source's
// and its targets'. A player has to see their own troops and what a tap is about to send or fight;
// other labels give way to these where labels crowd.
export const MIN_LABEL_PX = 9; // CSS pixels: smaller is unreadable

// RegionMark bits (src/shell/RegionMarks.h) that keep a label on the map.
const MARK_OWN = 1, MARK_SOURCE = 8, MARK_TARGETS = 16 | 32 | 64;
const ALWAYS = MARK_OWN | MARK_SOURCE | MARK_TARGETS;

// A frame's label order: the labels that must show first, then the others, each group in `order`
// (biggest first). `always[r]` is set for the first group.
export class LabelPriority {
  readonly always: Uint8Array;
  private readonly out: Int32Array;

  constructor(private readonly order: Int32Array) {
    this.always = new Uint8Array(order.length);
    this.out = new Int32Array(order.length);
  }

  // `marks`: the core's marks table as this frame draws it (a selection or a conquest changes it).
  frameOrder(marks: Uint8Array): Int32Array {
    let n = 0;
    for (const r of this.order) {
      const a = (marks[r] & ALWAYS) !== 0;
      this.always[r] = a ? 1 : 0;
      if (a) this.out[n++] = r;
    }
    for (const r of this.order) if (!this.always[r]) this.out[n++] = r;
    return this.out;
  }
}
