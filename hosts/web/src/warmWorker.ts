// The module's warm-up worker: runs a throwaway game on the stand-in map (created, started, one
// frame) and stops. The engine compiles each function of the module on its first call, and the
// compiled code belongs to the module, shared by its instances in every thread: the page's own
// start-up then finds most of it compiled instead of compiling it in its own tasks. Nothing of
// this game reaches the page (its memory, log and storage are its own, and none).
import type { CoreExports } from "./core";
import { Wasi } from "./wasi";

export interface WarmUp {
  module: WebAssembly.Module;
  width: number;
  height: number;
  touch: boolean;
}

onmessage = (e: MessageEvent<WarmUp>) => {
  const { module, width, height, touch } = e.data;
  try {
    const wasi = new Wasi(() => {});
    const instance = new WebAssembly.Instance(module, {
      wasi_snapshot_preview1: wasi.imports as unknown as WebAssembly.ModuleImports,
      conquest: { store_record: () => 0 },
    });
    const x = instance.exports as unknown as CoreExports;
    wasi.memory = x.memory;
    x._initialize();
    x.cq_load_map(0, 0);
    if (x.cq_create(1, 0, width, height, touch ? 1 : 0, 0)) {
      x.cq_start();
      x.cq_take_changes();
      x.cq_frame(1 / 60);
      x.cq_take_changes();
    }
  } catch {
    // Only a warm-up: the page compiles whatever this did not reach.
  }
  postMessage(null);
};
