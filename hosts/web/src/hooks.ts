// What the page hands its tests and benchmarks on `window.conquest`, typed once for both sides.
import type { Core } from "./core";
import type { Film } from "./film";
import type { MapView, View } from "./map";

export interface LabelBox {
  region: number;
  box: [number, number, number, number];
  always?: boolean; // drawn whatever crowds it
  text?: string; // what it shows
}

export interface ConquestHooks {
  core: Core;
  seed: number;
  log: string[];
  hash(): string;
  replay(seed: number, script: string): string;
  frames(): number; // frames the page's own loop has run
  drawnFrames(): number;
  loadedPaths(): number;
  flashing(): number[]; // regions of the turn report flashing on the map now
  drawnLabels(): { drawn: LabelBox[]; hidden: LabelBox[] };
  regionPoint(r: number): [number, number];
  regionAt(cx: number, cy: number, type: string): number;
  army(r: number): number;
  owner(r: number): number;
  player(): number;
  camera(): View;
  prefsWrites(): number;
  audio(): { paused: boolean; time: number; volume: number; src: string } | null;
  // Stops the page's loop, so a test runs frames itself with step: one core frame of dt seconds
  // each, its changes mirrored and the map drawn, exactly as the loop does.
  pause(p: boolean): void;
  step(n: number, dt?: number): void;
  map: MapView; // the drawing's own entries for tests and benchmarks (layerCurrent, benchRecolour)
  film: Film; // the timelapse, the watched worlds and today's world
  ready: boolean;
}

declare global {
  interface Window {
    conquest?: ConquestHooks;
    conquestReadyAt?: number;
  }
}
