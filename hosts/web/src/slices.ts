// Start-up work in short slices: a phone's CPU is several times slower than a desktop's, and a
// long stretch of script keeps it from painting or answering a touch. Work written as a generator
// runs until its slice of real time is used, then the page gets the thread back for a moment.
export const SLICE_MS = 4;

// When the running task's slice is used up, shared by the runSliced calls it makes one after
// another (the code between them counts too): an await of a finished runSliced goes on in the
// same task, so a slice each would add up to a long task. -1: a new task, its slice not begun.
let sliceEnd = -1;

// Back to the browser's event loop (a new task, so it may paint and handle input first).
export function yieldToPage(): Promise<void> {
  return new Promise((resolve) => {
    const ch = new MessageChannel();
    ch.port1.onmessage = () => {
      ch.port1.close();
      sliceEnd = -1;
      resolve();
    };
    ch.port2.postMessage(null);
  });
}

// After the next paint: what was just put on the page is on screen. A page out of sight paints
// nothing, so it goes on after a moment anyway.
export function afterPaint(): Promise<void> {
  return new Promise((done) => {
    const resolve = () => ((sliceEnd = -1), done());
    const timer = setTimeout(resolve, 100);
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(timer);
        resolve();
      }, 0),
    );
  });
}

// Once the page's first contentful paint is on screen, as the browser reports it. A page out of
// sight paints nothing and goes on at once; a browser that does not report paints after the next
// frame; one that reports none in a second, then.
export function afterFirstPaint(): Promise<void> {
  return new Promise((resolve) => {
    if (document.visibilityState === "hidden") return resolve();
    if (!PerformanceObserver.supportedEntryTypes?.includes("paint")) return void afterPaint().then(resolve);
    const timer = setTimeout(done, 1000);
    const obs = new PerformanceObserver((list) => {
      if (list.getEntriesByName("first-contentful-paint").length) done();
    });
    function done() {
      clearTimeout(timer);
      obs.disconnect();
      resolve();
    }
    obs.observe({ type: "paint", buffered: true });
  });
}

// Runs the steps to the end, yielding to the page whenever a slice is used up; a step that
// yields a promise (afterPaint(), say) is waited for.
// A task already past its slice yields before the first step.
export async function runSliced<T>(steps: Generator<unknown, T>, sliceMs = SLICE_MS): Promise<T> {
  if (sliceEnd < 0) sliceEnd = performance.now() + sliceMs;
  else if (performance.now() >= sliceEnd) await yieldToPage();
  for (;;) {
    if (sliceEnd < 0) sliceEnd = performance.now() + sliceMs;
    const r = steps.next();
    if (r.done) return r.value;
    if (r.value instanceof Promise) {
      await r.value;
      sliceEnd = -1;
    } else if (performance.now() >= sliceEnd) {
      await yieldToPage();
    }
  }
}

// Runs the steps to the end at once (where nothing waits on the page); promises are not waited for.
export function runAll<T>(steps: Generator<unknown, T>): T {
  for (;;) {
    const r = steps.next();
    if (r.done) return r.value;
  }
}
