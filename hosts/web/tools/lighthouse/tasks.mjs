// A Chromium trace's top-level tasks on the page's main thread, and what filled the long ones.
import path from "node:path";

// What a task spent its time on: the biggest of its events, by their own time (children taken
// away), named as the trace names them (a script call by its function's name where it has one).
function summarise(task, events) {
  const inside = events.filter((e) => e.ts >= task.ts && e.ts + (e.dur ?? 0) <= task.ts + task.dur && e !== task && e.ph === "X");
  inside.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const own = new Map();
  const stack = [];
  const label = (e) => {
    const d = e.args?.data;
    if (e.name === "FunctionCall" && d) return `call ${d.functionName || "?"}@${path.basename(d.url || "?")}`;
    if (e.name === "EvaluateScript" && d) return `evaluate ${path.basename(d.url || "?")}`;
    return e.name;
  };
  const selfOf = new Map();
  for (const e of inside) {
    while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= e.ts) stack.pop();
    if (stack.length) selfOf.set(stack.at(-1), (selfOf.get(stack.at(-1)) ?? 0) - e.dur);
    selfOf.set(e, (selfOf.get(e) ?? 0) + e.dur);
    stack.push(e);
  }
  for (const [e, t] of selfOf) own.set(label(e), (own.get(label(e)) ?? 0) + t);
  return [...own].sort((a, b) => b[1] - a[1]).slice(0, 4).filter(([, t]) => t >= 1000).map(([n, t]) => `${n} ${(t / 1000).toFixed(0)}`).join(", ");
}

// The tasks of at least `longMs` from the navigation on, in milliseconds from it.
export function longTasks(events, longMs) {
  // The page's main thread: the renderer thread that ran the navigation's document.
  const nav = events.find((e) => e.name === "navigationStart" && e.args?.data?.isLoadingMainFrame && e.args?.data?.documentLoaderURL?.startsWith("http"));
  const main = events.filter((e) => e.pid === nav.pid && e.tid === nav.tid);
  const tasks = main.filter((e) => e.ph === "X" && (e.name === "RunTask" || e.name === "ThreadControllerImpl::RunTask") && e.ts >= nav.ts);
  const long = tasks.filter((t) => t.dur >= longMs * 1000);
  return {
    long: long.map((t) => ({ ms: t.dur / 1000, at: (t.ts - nav.ts) / 1000, what: summarise(t, main) })),
    longest: Math.max(0, ...tasks.map((t) => t.dur)) / 1000,
    over: long.reduce((n, t) => n + t.dur - longMs * 1000, 0) / 1000,
  };
}
