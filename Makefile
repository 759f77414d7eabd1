# The commands a newcomer runs. See README.md.
.PHONY: all deps build test test-native wasm play desktop desktop-bench bench map sound soak literal-check fuzz clean

JOBS ?= $(shell nproc)

all: build

deps:
	@scripts/install-deps

build: deps
	cmake --preset debug >/dev/null
	cmake --build build/debug -j $(JOBS)

wasm: deps
	cmake --preset wasm >/dev/null
	cmake --build build/wasm -j $(JOBS)

test-native: build
	cd build/debug && ctest --output-on-failure -j $(JOBS)

# Every test: native suites, the wasm build, then the browser tests where they exist.
test: test-native wasm
	@if [ -f hosts/web/package.json ]; then $(MAKE) -C hosts/web test; fi

play: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS) --target conquest
	@if [ -f hosts/web/package.json ]; then $(MAKE) wasm && $(MAKE) -C hosts/web play; \
	else build/release/conquest new --seed $${SEED:-1}; fi

# The game in a native window (SDL2); ARGS are passed on, e.g. ARGS="--seed 3 --width 1920 --height 1080".
desktop: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS) --target conquest-desktop
	build/release/conquest-desktop $(ARGS)

# The window's drawing under Xvfb with SDL's software renderer: pan and zoom over the whole world
# for 10 s at 1920x1080, then Next Turn to its frame.
BENCH_SECONDS ?= 10
desktop-bench: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS) --target conquest-desktop
	hosts/desktop/tests/with-xvfb build/release/conquest-desktop --bench $(BENCH_SECONDS) --software --width 1920 --height 1080

bench: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS)
	build/release/conquest_bench --benchmark_min_time=0.2

# Bakes content/world.map from the geodata; `make map RENDER=1` also writes build/map-low.png,
# build/map-high.png and close views (build/view-*.png) for review.
GEODATA ?= ../shared/geodata
map: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS) --target mapgen
	build/release/tools/mapgen/mapgen --geodata $(GEODATA) --out content/world.map \
	  $(if $(RENDER),--render-low build/map-low.png --render-high build/map-high.png --render-views build)

# The background loop and the short effects: synthesised by tools/soundgen, encoded with Debian's oggenc.
sound: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS) --target soundgen
	build/release/tools/soundgen/soundgen build/release/theme.wav
	mkdir -p content/audio
	oggenc -Q -q 3 --serial 1 -o content/audio/theme.ogg build/release/theme.wav
	for fx in send victory defeat turn alliance; do \
	  build/release/tools/soundgen/soundgen --effect $$fx build/release/effect-$$fx.wav && \
	  oggenc -Q -q 2 --serial 1 -o content/audio/effect-$$fx.ogg build/release/effect-$$fx.wav || exit 1; \
	done

soak: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS) --target conquest
	build/release/conquest soak --seeds 20 --turns 1000
	build/release/conquest soak --seeds 5 --turns 1000 --active

# The indexed and the literal map predicates must play the same games.
literal-check: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS) --target conquest
	cmake --preset literal >/dev/null
	cmake --build build/literal -j $(JOBS) --target conquest
	@for seed in 1 2 3; do \
	  a=$$(build/release/conquest sim --seed $$seed --turns 300 2>/dev/null | grep 'state hash'); \
	  b=$$(build/literal/conquest sim --seed $$seed --turns 300 2>/dev/null | grep 'state hash'); \
	  echo "seed $$seed: $$a | literal: $$b"; [ -n "$$a" ] && [ "$$a" = "$$b" ] || exit 1; \
	done

# The libFuzzer targets under address and undefined-behaviour checks (clang-14), each for
# FUZZ_TIME seconds (default 120), from a fresh starting corpus plus what earlier runs found: the
# saved game (SaveGameFuzz) and the map asset (MapAssetFuzz, whose inputs hold a whole map).
FUZZ_TIME ?= 120
FUZZ_TARGETS ?= SaveGameFuzz MapAssetFuzz
fuzz: deps
	CXX=clang++-14 cmake -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONQUEST_FUZZ=ON -DCONQUEST_WERROR=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus-$$t build/fuzz/seeds-$$t build/fuzz/artifacts-$$t && \
	  build/fuzz/$$t --write-seeds=build/fuzz/seeds-$$t && \
	  build/fuzz/$$t -max_total_time=$(FUZZ_TIME) -max_len=$$([ $$t = MapAssetFuzz ] && echo 1048576 || echo 131072) \
	    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts-$$t/ \
	    build/fuzz/corpus-$$t build/fuzz/seeds-$$t || exit 1; \
	done

clean:
	rm -rf build
