// Our own tiny WASI: the module only writes log lines, reads clocks and, at exit, stops. Files,
// the environment and arguments are empty; nothing here reaches outside the page.

const ESUCCESS = 0;
const EBADF = 8;
const ENOSYS = 52;

export class WasiExit extends Error {
  constructor(readonly code: number) {
    super(`module exited with code ${code}`);
  }
}

export class Wasi {
  memory: WebAssembly.Memory | null = null;
  private pending = ["", "", ""];
  private readonly decoder = new TextDecoder();

  constructor(private readonly onLine: (line: string, stream: number) => void) {}

  private viewCache: DataView | null = null;
  private view(): DataView {
    if (!this.memory) throw new Error("WASI used before the module's memory was attached");
    // A grown memory has a new buffer; until then one view serves every call.
    if (this.viewCache?.buffer !== this.memory.buffer) this.viewCache = new DataView(this.memory.buffer);
    return this.viewCache;
  }

  readonly imports: Record<string, (...args: never[]) => number | void> = {
    fd_write: (fd: number, iovs: number, iovsLen: number, written: number): number => {
      if (fd !== 1 && fd !== 2) return EBADF;
      const v = this.view();
      const bytes = new Uint8Array(v.buffer);
      let total = 0;
      let text = "";
      for (let i = 0; i < iovsLen; i++) {
        const ptr = v.getUint32(iovs + i * 8, true);
        const len = v.getUint32(iovs + i * 8 + 4, true);
        text += this.decoder.decode(bytes.subarray(ptr, ptr + len));
        total += len;
      }
      let buffered = this.pending[fd] + text;
      let nl: number;
      while ((nl = buffered.indexOf("\n")) >= 0) {
        this.onLine(buffered.slice(0, nl), fd);
        buffered = buffered.slice(nl + 1);
      }
      this.pending[fd] = buffered;
      v.setUint32(written, total, true);
      return ESUCCESS;
    },
    clock_time_get: (id: number, _precision: bigint, out: number): number => {
      // 0: realtime, 1: monotonic (and the process/thread clocks, which we treat alike).
      const v = this.view();
      if (id === 0) {
        v.setBigUint64(out, BigInt(Date.now()) * 1000000n, true);
        return ESUCCESS;
      }
      // The turn reads this clock some thirty times: two 32-bit halves, no BigInt made. Exact in a
      // double for 104 days of a page's life.
      const ns = Math.round(performance.now() * 1e6);
      v.setUint32(out, ns % 4294967296, true);
      v.setUint32(out + 4, Math.floor(ns / 4294967296), true);
      return ESUCCESS;
    },
    clock_res_get: (_id: number, out: number): number => {
      this.view().setBigUint64(out, 1000n, true);
      return ESUCCESS;
    },
    random_get: (buf: number, len: number): number => {
      // The rules draw from their own seeded generator; this only serves the C library.
      crypto.getRandomValues(new Uint8Array(this.view().buffer as ArrayBuffer, buf, len));
      return ESUCCESS;
    },
    environ_sizes_get: (count: number, size: number): number => {
      const v = this.view();
      v.setUint32(count, 0, true);
      v.setUint32(size, 0, true);
      return ESUCCESS;
    },
    environ_get: (): number => ESUCCESS,
    args_sizes_get: (count: number, size: number): number => {
      const v = this.view();
      v.setUint32(count, 0, true);
      v.setUint32(size, 0, true);
      return ESUCCESS;
    },
    args_get: (): number => ESUCCESS,
    fd_fdstat_get: (fd: number, out: number): number => {
      if (fd > 2) return EBADF;
      const v = this.view();
      v.setUint8(out, 2); // character device
      v.setUint16(out + 2, 0, true);
      v.setBigUint64(out + 8, 0n, true);
      v.setBigUint64(out + 16, 0n, true);
      return ESUCCESS;
    },
    fd_fdstat_set_flags: (): number => ENOSYS,
    fd_prestat_get: (): number => EBADF, // no preopened directories
    fd_prestat_dir_name: (): number => EBADF,
    fd_close: (): number => EBADF,
    fd_read: (): number => EBADF,
    fd_seek: (): number => EBADF,
    path_open: (): number => ENOSYS,
    proc_exit: (code: number): void => {
      throw new WasiExit(code);
    },
    sched_yield: (): number => ESUCCESS,
  };
}
