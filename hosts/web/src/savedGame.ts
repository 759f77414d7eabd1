// The saved game in local storage: one record under PREFS_KEY. A damaged record is never lost:
// it is copied aside under a key of its own, and until the player starts a game (has a nation)
// nothing is written over it; the record the core hands over meanwhile waits and is written then.
export const PREFS_KEY = "conquest.prefs";
export const DAMAGED_KEY = `${PREFS_KEY}.damaged`;

export class SavedGameStorage {
  private held = false;
  private pending: string | null = null;
  private failed = false;

  constructor(private readonly log: (line: string) => void) {}

  read(): string | null {
    try {
      return localStorage.getItem(PREFS_KEY);
    } catch {
      return null;
    }
  }

  // Copies a damaged record aside (the first free of DAMAGED_KEY, DAMAGED_KEY-1, ...) and holds
  // every write until release(). The key it went to, or null when storage refused the copy.
  setAside(record: string, why: string): string | null {
    this.held = true;
    try {
      let key = DAMAGED_KEY;
      for (let n = 1; localStorage.getItem(key) !== null && localStorage.getItem(key) !== record; n++) key = `${DAMAGED_KEY}-${n}`;
      localStorage.setItem(key, record);
      this.log(`the stored saved game is damaged (${why}); a copy is kept under "${key}"`);
      return key;
    } catch (e) {
      this.log(`the stored saved game is damaged (${why}) and no copy could be kept: ${String(e)}`);
      return null;
    }
  }

  get holding(): boolean {
    return this.held;
  }

  // The last write was refused (storage full or blocked); false again once one succeeds.
  get failing(): boolean {
    return this.failed;
  }

  // The core's writer: false when storage refused the record.
  write(record: string): boolean {
    if (this.held) {
      this.pending = record;
      return true;
    }
    try {
      localStorage.setItem(PREFS_KEY, record);
      this.failed = false;
      return true;
    } catch (e) {
      if (!this.failed) this.log(`could not write the saved game to local storage: ${String(e)}`);
      this.failed = true;
      return false;
    }
  }

  // The player has started a game: writes resume, beginning with the one that waited.
  release(): boolean {
    if (!this.held) return true;
    this.held = false;
    const record = this.pending;
    this.pending = null;
    return record === null || this.write(record);
  }
}
