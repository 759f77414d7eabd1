// A timelapse as a video file: each frame drawn on a canvas, encoded with the browser's WebCodecs
// H.264 encoder and put in an MP4 by mp4-muxer; where the browser has no such encoder, an
// animated GIF (gifenc) with the palette of the nations' colours. A script of its own (video.js),
// fetched the first time a video is made.
import { ArrayBufferTarget, Muxer } from "mp4-muxer";
import { applyPalette, GIFEncoder } from "gifenc";

export interface VideoJob {
  width: number;
  height: number;
  fps: number;
  frames: number;
  caption: string;
  name: string; // without extension
  palette: string[]; // every colour a frame draws but the text's edges (the GIF's palette)
  draw(i: number, ctx: CanvasRenderingContext2D, w: number, h: number): void;
  progress(fraction: number): void;
  forceGif?: boolean; // tests: the fallback on a browser that has the encoder
}

export interface VideoResult {
  blob: Blob;
  name: string;
  mime: string;
  container: "mp4" | "gif";
  frames: number;
  fps: number;
}

const H264 = "avc1.42001f"; // baseline, level 3.1: up to 1280 x 720

async function encoderWorks(w: number, h: number, fps: number): Promise<boolean> {
  if (typeof VideoEncoder === "undefined" || typeof VideoFrame === "undefined") return false;
  try {
    const s = await VideoEncoder.isConfigSupported({ codec: H264, width: w, height: h, bitrate: 2_000_000, framerate: fps });
    return s.supported === true;
  } catch {
    return false;
  }
}

const nextTask = () => new Promise<void>((r) => setTimeout(r, 0));

export async function exportVideo(job: VideoJob): Promise<VideoResult> {
  const canvas = document.createElement("canvas");
  canvas.width = job.width;
  canvas.height = job.height;
  const ctx = canvas.getContext("2d", { willReadFrequently: true })!;
  if (!job.forceGif && (await encoderWorks(job.width, job.height, job.fps))) return mp4(job, canvas, ctx);
  return gif(job, canvas, ctx);
}

async function mp4(job: VideoJob, canvas: HTMLCanvasElement, ctx: CanvasRenderingContext2D): Promise<VideoResult> {
  const muxer = new Muxer({
    target: new ArrayBufferTarget(),
    video: { codec: "avc", width: job.width, height: job.height, frameRate: job.fps },
    fastStart: "in-memory",
  });
  let failure: unknown = null;
  const encoder = new VideoEncoder({
    output: (chunk, meta) => muxer.addVideoChunk(chunk, meta),
    error: (e) => (failure = e),
  });
  encoder.configure({ codec: H264, width: job.width, height: job.height, bitrate: 2_000_000, framerate: job.fps, avc: { format: "avc" } });
  const us = 1e6 / job.fps;
  for (let i = 0; i < job.frames; i++) {
    job.draw(i, ctx, job.width, job.height);
    const frame = new VideoFrame(canvas, { timestamp: Math.round(i * us), duration: Math.round(us) });
    encoder.encode(frame, { keyFrame: i % (job.fps * 2) === 0 });
    frame.close();
    if (failure) throw failure;
    // The encoder keeps its own pace: wait while it is behind, and give the page its frames.
    while (encoder.encodeQueueSize > 8) await new Promise((r) => setTimeout(r, 1));
    if (i % 10 === 9) {
      job.progress((i + 1) / job.frames);
      await nextTask();
    }
  }
  await encoder.flush();
  encoder.close();
  if (failure) throw failure;
  muxer.finalize();
  job.progress(1);
  const blob = new Blob([muxer.target.buffer], { type: "video/mp4" });
  return { blob, name: `${job.name}.mp4`, mime: "video/mp4", container: "mp4", frames: job.frames, fps: job.fps };
}

function rgb(css: string): [number, number, number] {
  const m = /^#([0-9a-f]{6})$/i.exec(css);
  if (!m) return [255, 255, 255];
  const v = parseInt(m[1], 16);
  return [v >> 16, (v >> 8) & 255, v & 255];
}

async function gif(job: VideoJob, canvas: HTMLCanvasElement, ctx: CanvasRenderingContext2D): Promise<VideoResult> {
  // One palette for every frame: the colours the map draws, with black and white for the text.
  const palette: [number, number, number][] = [[0, 0, 0], [255, 255, 255], [40, 40, 40]];
  for (const c of job.palette) if (palette.length < 256) palette.push(rgb(c));
  const enc = GIFEncoder();
  const delay = Math.round(1000 / job.fps);
  for (let i = 0; i < job.frames; i++) {
    job.draw(i, ctx, job.width, job.height);
    const data = ctx.getImageData(0, 0, job.width, job.height).data;
    const index = applyPalette(data, palette);
    enc.writeFrame(index, job.width, job.height, { palette: i === 0 ? palette : undefined, delay });
    if (i % 5 === 4) {
      job.progress((i + 1) / job.frames);
      await nextTask();
    }
  }
  enc.finish();
  job.progress(1);
  const blob = new Blob([enc.bytes().slice() as Uint8Array<ArrayBuffer>], { type: "image/gif" });
  void canvas;
  return { blob, name: `${job.name}.gif`, mime: "image/gif", container: "gif", frames: job.frames, fps: job.fps };
}
