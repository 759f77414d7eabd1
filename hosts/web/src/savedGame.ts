// The saved game in local storage: one record under PREFS_KEY. A damaged record is never lost:
// it is copied aside under a key of its own, and until the player starts a game (has a nation)
// nothing is written over it; the record the core hands over meanwhile waits and is written then.
// When the copy cannot be kept (storage full), the record stays where it is and nothing is written
// over it until the player confirms. Only one page plays the saved game at a time (GameLock): a
// page that has lost it writes nothing more.
export const PREFS_KEY = "conquest.prefs";
export const DAMAGED_KEY = `${PREFS_KEY}.damaged`;

export class SavedGameStorage {
  private held = false;
  private uncopied = false;
  private lost = false;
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
  // every write until release(). The key it went to, or null when storage refused the copy: then
  // the writes wait for confirmReplace() too.
  setAside(record: string, why: string): string | null {
    this.held = true;
    try {
      let key = DAMAGED_KEY;
      for (let n = 1; localStorage.getItem(key) !== null && localStorage.getItem(key) !== record; n++) key = `${DAMAGED_KEY}-${n}`;
      localStorage.setItem(key, record);
      this.log(`the stored saved game is damaged (${why}); a copy is kept under "${key}"`);
      return key;
    } catch (e) {
      this.uncopied = true;
      this.log(`the stored saved game is damaged (${why}) and no copy could be kept: ${String(e)}`);
      return null;
    }
  }

  get holding(): boolean {
    return this.held;
  }

  // A damaged record that could not be copied aside waits for the player's word before a game is
  // saved over it.
  get awaitingConfirmation(): boolean {
    return this.held && this.uncopied;
  }

  // The last write was refused (storage full or blocked); false again once one succeeds.
  get failing(): boolean {
    return this.failed;
  }

  // Another page plays the saved game now: nothing more is written from this one.
  get gameLost(): boolean {
    return this.lost;
  }

  loseGame(): void {
    this.lost = true;
    this.pending = null;
  }

  // The core's writer: false when storage refused the record.
  write(record: string): boolean {
    if (this.lost) return true; // not this page's game any more: dropped, not failed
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

  // The player has started a game: writes resume, beginning with the one that waited (not over an
  // uncopied damaged record: that waits for confirmReplace).
  release(): boolean {
    if (!this.held || this.uncopied) return true;
    this.held = false;
    const record = this.pending;
    this.pending = null;
    return record === null || this.write(record);
  }

  // The player agreed to save over the damaged record that could not be copied.
  confirmReplace(): boolean {
    this.uncopied = false;
    return this.release();
  }
}

const LOCK_NAME = "conquest.game";
const CHANNEL_NAME = "conquest.game";

// One page at a time plays the saved game: it holds a Web Lock for as long as it lives. Another
// page asks it to let go (a BroadcastChannel message): the holder saves, stops writing and lets
// go; the asker then reloads, so it resumes from what the holder saved. A holder that does not
// answer within a few seconds has the lock stolen from it, and learns so when it next looks.
// Without Web Locks (an old browser) every page plays, as before.
export class GameLock {
  private release: (() => void) | null = null;
  private readonly channel: BroadcastChannel | null =
    typeof BroadcastChannel === "function" ? new BroadcastChannel(CHANNEL_NAME) : null;

  // `onLost`: this page no longer holds the game (another took it over); `beforeLetGo` saves first.
  constructor(private readonly beforeLetGo: () => void, private readonly onLost: () => void) {
    if (this.channel)
      this.channel.onmessage = (e: MessageEvent) => {
        if (e.data === "take-over" && this.release) this.letGo();
      };
  }

  // True when this page holds the game (or the browser has no locks at all).
  async acquire(): Promise<boolean> {
    const locks = typeof navigator !== "undefined" ? navigator.locks : undefined;
    if (!locks) return true;
    return new Promise<boolean>((resolve) => {
      locks
        .request(LOCK_NAME, { ifAvailable: true }, (lock) => {
          if (!lock) {
            resolve(false);
            return undefined;
          }
          resolve(true);
          return new Promise<void>((done) => (this.release = done));
        })
        .catch(() => {
          // stolen: another page took the game without our saving (we did not answer in time)
          if (this.release) {
            this.release = null;
            this.onLost();
          }
        });
    });
  }

  private letGo(): void {
    this.beforeLetGo();
    const release = this.release;
    this.release = null;
    this.onLost();
    release?.();
  }

  // Asks the holder to let go, waits for the lock (taking it after `patienceMs`), then reloads.
  async takeOver(patienceMs = 3000): Promise<void> {
    const locks = navigator.locks;
    this.channel?.postMessage("take-over");
    const waited = new AbortController();
    const timer = setTimeout(() => waited.abort(), patienceMs);
    try {
      await locks.request(LOCK_NAME, { signal: waited.signal }, () => undefined);
    } catch {
      await locks.request(LOCK_NAME, { steal: true }, () => undefined);
    } finally {
      clearTimeout(timer);
    }
    location.reload();
  }
}
