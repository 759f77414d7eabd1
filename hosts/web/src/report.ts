// The turn report's flash: the core names the regions that changed hands in a hidden label of
// the report panel ("<serial>:<region> <region> ..."); each new serial flashes them on the map.
import type { Core } from "./core";

export const FLASH_MS = 1600;

export interface Flasher {
  flashRegions(regions: number[], durationMs: number): void;
}

export class ReportFlash {
  private readonly id: number;
  private last = "";

  constructor(private readonly core: Core, private readonly map: Flasher) {
    this.id = core.find("InputCanvas/TurnReport/ChangedHands");
  }

  // After each frame's change feed.
  sync(): void {
    if (this.id < 0) return;
    const text = this.core.text(this.id);
    if (text === this.last) return;
    this.last = text;
    const colon = text.indexOf(":");
    const regions = text.slice(colon + 1).split(" ").filter((s) => s !== "").map(Number).filter((r) => Number.isInteger(r) && r >= 0);
    if (regions.length > 0) this.map.flashRegions(regions, FLASH_MS);
  }
}
