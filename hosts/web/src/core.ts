// The module's entry points with their types, and the few helpers that move strings and arrays
// across the boundary.
import { Wasi } from "./wasi";

export interface CoreExports {
  memory: WebAssembly.Memory;
  _initialize(): void;
  cq_alloc(size: number): number;
  cq_free(ptr: number): void;
  cq_str_len(): number;
  cq_load_map(ptr: number, size: number): number;
  cq_map_begin(ptr: number, size: number): void;
  cq_map_step(): number; // 2: more to read; 0: read; -1: damaged (cq_error)
  cq_error(): number;
  cq_prefs_parse(ptr: number, size: number): number;
  cq_prefs_record(): number;
  cq_prefs_flush(): number;
  cq_prefs_writes(): number;
  cq_prefs_has(ptr: number, len: number): number;
  cq_create(seedLo: number, seedHi: number, w: number, h: number, touch: number, utcOffsetMin: number): number;
  cq_start(): void;
  cq_start_step(): number; // 1 while steps remain
  cq_frame(dt: number): void;
  cq_stand_in(): number;
  cq_quit_requested(): number;
  cq_save_if_playing(): number;
  cq_map_problem(): number; // why no game may be set up on the map read (a string), or ""
  cq_saved_game_damaged(): number;
  cq_report_damaged_save(): void;
  cq_report_uncopied_save(): void; // the same, for one that could not be copied aside either
  cq_turn_number(): number; // turns played in this game
  cq_has_nation(): number;
  cq_state_hash(): bigint;
  cq_check_invariants(): number; // a string: empty while the game's invariants hold
  cq_replay(seedLo: number, seedHi: number, ptr: number, len: number): number;
  cq_resize(w: number, h: number): void;
  cq_set_touch_platform(touch: number): void;
  cq_mouse_move(x: number, y: number): void;
  cq_mouse_button(down: number): void;
  cq_wheel(notches: number): void;
  cq_key_escape(): void;
  cq_touch_down(finger: number, x: number, y: number): void;
  cq_touch_move(finger: number, x: number, y: number): void;
  cq_touch_up(finger: number, canceled: number): void;
  cq_click(id: number): number;
  cq_pointer_enter(id: number): void;
  cq_pointer_exit(id: number): void;
  cq_pointer_down(id: number): void;
  cq_panel_top(): number; // the panel on top, -1 for none
  cq_ptr_down(kind: number, id: number, x: number, y: number, label: number): void; // kind 0 mouse, 1 pen, 2 touch
  cq_ptr_move(kind: number, id: number, x: number, y: number, held: number, label: number): void;
  cq_ptr_up(kind: number, id: number, x: number, y: number, canceled: number, label: number): void;
  cq_ptr_leave(kind: number): void;
  cq_ptr_wheel(x: number, y: number, delta: number, mode: number): void;
  cq_region_under(kind: number, x: number, y: number, label: number): number;
  cq_key_event(ptr: number, len: number, modifier: number, mapFocused: number): number; // 1: the game took it
  cq_map_focus(focused: number, byKeyboard: number): void;
  cq_cursor(): number;
  cq_cursor_announcement(): number;
  cq_details_point(): number;
  cq_panel_top_modal(): number; // the topmost modal panel, -1 for none
  cq_set_slider(id: number, v: number): void;
  cq_set_toggle(id: number, on: number): void;
  cq_set_dropdown(id: number, v: number): void;
  cq_object_count(): number;
  cq_root_count(): number;
  cq_root(i: number): number;
  cq_find(ptr: number, len: number): number;
  cq_take_changes(): number;
  cq_pairs(): number;
  cq_alive(id: number): number;
  cq_active_self(id: number): number;
  cq_active(id: number): number;
  cq_parent(id: number): number;
  cq_child_count(id: number): number;
  cq_child(id: number, i: number): number;
  cq_name(id: number): number;
  cq_path(id: number): number;
  cq_components(id: number): number;
  cq_rect(id: number): number;
  cq_tint(id: number): number;
  cq_sprite(id: number): number;
  cq_fill(id: number): number;
  cq_text(id: number): number;
  cq_text_color(id: number): number;
  cq_slider(id: number): number;
  cq_toggle(id: number): number;
  cq_dropdown_count(id: number): number;
  cq_dropdown_option(id: number, i: number): number;
  cq_dropdown_value(id: number): number;
  cq_picture(id: number): number;
  cq_interactable(id: number): number;
  cq_line_count(id: number): number;
  cq_line_points(id: number): number;
  cq_line_style(id: number): number;
  cq_take_sprite_events(): number;
  cq_sprite_count(): number;
  cq_sprite_loaded(s: number): number;
  cq_sprite_region(s: number): number;
  cq_sprite_detail(s: number): number;
  cq_sprite_path(s: number): number;
  cq_region_count(): number;
  cq_region_box(r: number): number;
  cq_region_at(x: number, y: number, tolerance: number, small: number): number;
  cq_outline_ring_count(r: number, detail: number): number;
  cq_outline_ring_starts(r: number, detail: number): number;
  cq_outline_point_count(r: number, detail: number): number;
  cq_outline_points(r: number, detail: number): number;
  cq_map_bounds(): number;
  cq_camera(): number;
  cq_region_army(r: number): number;
  cq_region_owner(r: number): number;
  cq_player_nation(): number;
  cq_menu_open(): number;
  cq_audio(): number;
  cq_ad_showing(): number;
  cq_ad_seconds_left(): number;
  cq_ad_skip(): void;
  cq_tutorial_outline_count(i: number): number;
  cq_tutorial_outline(): number;
  cq_sea_link_count(): number;
  cq_sea_links(): number;
  cq_set_camera(x: number, y: number, size: number): void;
  cq_bench_turns(seed: number, turns: number, nation: number): number;
  cq_key(ptr: number, len: number): number;
  cq_effects_take(): number;
  cq_effect_name(e: number): number;
  cq_settings(): number;
  cq_region_marks(): number; // RegionMark bits, one byte per region
  cq_region_display_tint(r: number): number; // r, g, b, a the region is drawn in
  cq_region_details(r: number): void;
  cq_region_summary(r: number): number;
  cq_region_step(r: number, dx: number, dy: number): number;
  cq_camera_to(x: number, y: number): void;
  cq_scratch(): number;
  // The map scene (src/scene/MapScene.h): pointers to its arrays, valid for the game's life.
  cq_scene_refresh(): void;
  cq_scene_changed(): number; // SceneChange bits since cq_scene_clear
  cq_scene_dirty_count(): number;
  cq_scene_dirty_list(): number;
  cq_scene_dirty(): number;
  cq_scene_clear(): void;
  cq_scene_colours(): number;
  cq_scene_shown(): number;
  cq_scene_detail(): number;
  cq_scene_marks(): number;
  cq_scene_label_chars(): number;
  cq_scene_label_lengths(): number;
  cq_scene_label_colours(): number;
  cq_scene_label_x(): number;
  cq_scene_label_y(): number;
  cq_scene_label_always(): number;
  cq_scene_towers(): number;
  cq_scene_line_count(): number;
  cq_scene_line(): number;
  cq_scene_line_style(): number;
  cq_scene_sea_link_count(): number;
  cq_scene_sea_links(): number;
  cq_scene_flash_count(): number;
  cq_scene_flash(): number;
  cq_scene_flash_serial(): number;
  cq_scene_settings(): number;
  cq_scene_set_font(atPx: number): void;
  cq_scene_layout(x: number, y: number, size: number, w: number, h: number, dpr: number): number;
  cq_scene_placed(): number;
  cq_scene_hidden_count(): number;
  cq_scene_hidden(): number;
  cq_constants(): number; // "NAME=value" lines: what src/generated/constants.ts must hold
}

// Component bits of cq_components and the display tree's change bits, generated from the core's
// headers (tools/constants.mjs).
export {
  C_IMAGE, C_BUTTON, C_TEXT, C_SLIDER, C_TOGGLE, C_DROPDOWN, C_LINE,
  CH_CREATED, CH_DESTROYED, CH_ACTIVE, CH_CHILDREN, CH_RECT, CH_TINT, CH_SPRITE, CH_FILL, CH_TEXT, CH_VALUE, CH_OPTIONS,
  CH_PICTURE, CH_LINE, CH_INTERACTABLE,
} from "./generated/constants";

export interface Rect {
  w: number;
  h: number;
  lx: number;
  ly: number;
  wx: number;
  wy: number;
  wz: number;
}

export class Core {
  readonly x: CoreExports;
  private readonly enc = new TextEncoder();
  private readonly dec = new TextDecoder();

  constructor(
    instance: WebAssembly.Instance,
    readonly module: WebAssembly.Module, // compiled once: other instances (a worker's) share its code
  ) {
    this.x = instance.exports as unknown as CoreExports;
  }

  // From a response the module is compiled while it downloads, off the page's thread.
  static async instantiate(source: BufferSource | Response, wasi: Wasi, storeRecord: (record: string) => boolean): Promise<Core> {
    let core: Core | null = null;
    const imports: WebAssembly.Imports = {
      wasi_snapshot_preview1: wasi.imports as unknown as WebAssembly.ModuleImports,
      conquest: {
        store_record: (ptr: number, len: number): number => (core && storeRecord(core.readString(ptr, len)) ? 1 : 0),
      },
    };
    const { module, instance } =
      source instanceof Response
        ? typeof WebAssembly.instantiateStreaming === "function"
          ? await WebAssembly.instantiateStreaming(source, imports)
          : await WebAssembly.instantiate(await source.arrayBuffer(), imports)
        : await WebAssembly.instantiate(source, imports);
    core = new Core(instance, module);
    wasi.memory = core.x.memory;
    core.x._initialize();
    return core;
  }

  readString(ptr: number, len: number): string {
    // Most strings are short and plain ASCII (troop numbers, names): a decoder call costs more
    // than the loop, and a turn reads hundreds of them.
    if (len <= 16) {
      const b = new Uint8Array(this.x.memory.buffer, ptr, len);
      let s = "";
      for (let i = 0; i < len; i++) {
        if (b[i] >= 0x80) return this.dec.decode(b);
        s += String.fromCharCode(b[i]);
      }
      return s;
    }
    return this.dec.decode(new Uint8Array(this.x.memory.buffer, ptr, len));
  }
  // A string returned by an export (pointer, length in cq_str_len).
  str(ptr: number): string {
    return this.readString(ptr, this.x.cq_str_len());
  }
  f32(ptr: number, count: number): Float32Array {
    return new Float32Array(this.x.memory.buffer, ptr, count);
  }
  i32(ptr: number, count: number): Int32Array {
    return new Int32Array(this.x.memory.buffer, ptr, count);
  }
  u8(ptr: number, count: number): Uint8Array {
    return new Uint8Array(this.x.memory.buffer, ptr, count);
  }
  u32(ptr: number, count: number): Uint32Array {
    return new Uint32Array(this.x.memory.buffer, ptr, count);
  }
  // Runs `fn` with `data` copied into module memory.
  withBytes<T>(data: Uint8Array, fn: (ptr: number, len: number) => T): T {
    const ptr = this.x.cq_alloc(data.length);
    new Uint8Array(this.x.memory.buffer, ptr, data.length).set(data);
    try {
      return fn(ptr, data.length);
    } finally {
      this.x.cq_free(ptr);
    }
  }
  // The baked map read a small piece a step; the answer is cq_load_map's (0 read, -1 damaged).
  *loadMapSteps(data: Uint8Array): Generator<void, number> {
    const ptr = this.x.cq_alloc(data.length);
    new Uint8Array(this.x.memory.buffer, ptr, data.length).set(data);
    try {
      this.x.cq_map_begin(ptr, data.length);
      for (;;) {
        const status = this.x.cq_map_step();
        if (status !== 2) return status;
        yield;
      }
    } finally {
      this.x.cq_free(ptr);
    }
  }
  // The game's start-up (cq_start) a step at a time, for runSliced.
  *startSteps(): Generator<void> {
    while (this.x.cq_start_step()) yield;
  }
  withString<T>(s: string, fn: (ptr: number, len: number) => T): T {
    return this.withBytes(this.enc.encode(s), fn);
  }

  find(path: string): number {
    return this.withString(path, (p, l) => this.x.cq_find(p, l));
  }
  name(id: number): string {
    return this.str(this.x.cq_name(id));
  }
  path(id: number): string {
    return this.str(this.x.cq_path(id));
  }
  text(id: number): string {
    return this.str(this.x.cq_text(id));
  }
  rect(id: number): Rect {
    const s = this.f32(this.x.cq_rect(id), 8);
    return { w: s[0], h: s[1], lx: s[2], ly: s[3], wx: s[5], wy: s[6], wz: s[7] };
  }
  tint(id: number): [number, number, number, number] {
    const s = this.f32(this.x.cq_tint(id), 4);
    return [s[0], s[1], s[2], s[3]];
  }
  textColor(id: number): [number, number, number, number] {
    const s = this.f32(this.x.cq_text_color(id), 4);
    return [s[0], s[1], s[2], s[3]];
  }
  children(id: number): number[] {
    const n = this.x.cq_child_count(id);
    const out: number[] = [];
    for (let i = 0; i < n; i++) out.push(this.x.cq_child(id, i));
    return out;
  }
  roots(): number[] {
    const out: number[] = [];
    for (let i = 0; i < this.x.cq_root_count(); i++) out.push(this.x.cq_root(i));
    return out;
  }
  // Pairs of the change feed or the sprite events.
  pairs(count: number): Int32Array {
    return count > 0 ? this.i32(this.x.cq_pairs(), count * 2).slice() : new Int32Array(0);
  }
  stateHash(): string {
    // A wasm i64 arrives signed: read it as the unsigned hash the native host prints.
    return BigInt.asUintN(64, this.x.cq_state_hash()).toString(16).padStart(16, "0");
  }
  // A `conquest script` text run on a fresh game of the module's own.
  replay(seed: number, script: string): string {
    return this.withString(script, (p, l) => this.str(this.x.cq_replay(seed >>> 0, Math.floor(seed / 2 ** 32), p, l)));
  }
}

// A tint as a CSS colour.
export function cssColor(t: ArrayLike<number>): string {
  const c = (v: number) => Math.round(Math.min(1, Math.max(0, v)) * 255);
  return `rgba(${c(t[0])},${c(t[1])},${c(t[2])},${Math.min(1, Math.max(0, t[3]))})`;
}
