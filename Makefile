# The two commands of the README: `make play` and `make test`. Both install what is missing,
# build from scratch when needed, then play or test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: play test deps build bench clean sanitize soak explore web web-test

deps:
	@bash scripts/deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@bash scripts/play.sh $(BUILD)/strikepoint $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/sp_bench

# Twenty seeded walks of 20,000 steps over every screen; fails when any walk breaks a rule (the
# failing walk is saved as explore-SEED.jsonl, a script that replays to the same failure).
EXPLORE_SEEDS ?= $(shell seq 1 20)
EXPLORE_STEPS ?= 20000
explore: build
	@failed=0; for s in $(EXPLORE_SEEDS); do \
		printf 'seed %s: ' $$s; \
		$(BUILD)/strikepoint --headless --explore $(EXPLORE_STEPS) --seed $$s || failed=1; \
	done; exit $$failed

sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DSP_SANITIZE=ON"

# 500 autopilot missions in one process: first the plain build, which fails if resident memory grew
# by more than 2 MB after the 10th mission, then under both sanitizers (optimised, with a small
# quarantine), which prints the same figures and fails on any leak or undefined behaviour.
soak: build
	@$(BUILD)/tests/sp_soak 500
	@cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSP_SANITIZE=ON -DSP_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-soak -j $(JOBS) --target sp_soak
	@ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		build-soak/tests/sp_soak 500

# The web page (build-web/strikepoint.html), from Debian's emscripten and a wasm sysroot built once
# from Debian's source packages (scripts/web-deps.sh); then the page played in headless Chromium.
WEB_BUILD ?= build-web
WEB_JOBS ?= 6
web:
	@JOBS=$(WEB_JOBS) bash scripts/web-build.sh $(WEB_BUILD)

web-test: web
	@bash scripts/web-test.sh $(WEB_BUILD)

clean:
	@rm -rf $(BUILD) build-asan build-soak $(WEB_BUILD)
