# The two everyday commands are `make play` and `make test`; both install any
# missing Debian packages first (see packages.txt). `make play ASSETS=FOLDER`
# builds and runs a source folder of your own; PLAYER_OPTIONS="-headless
# -frames 300" passes options to the player.

BUILD_TYPE ?= RelWithDebInfo
SANITIZE   ?=
JOBS       ?= $(shell nproc)
# Tests wait now and then (a process starting, a file written, a loopback
# answer): one more test than processors keeps every processor busy.
TEST_JOBS  ?= $(shell echo $$(( $$(nproc) + 1 )))
ifeq ($(SANITIZE),)
BUILD_DIR  ?= build
else
BUILD_DIR  ?= build-san-$(subst $(comma),-,$(SANITIZE))
endif
comma := ,

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVELTO_SANITIZE=$(SANITIZE)

.PHONY: all packages configure build play test screens bench fuzz clean

all: build

packages:
	@tools/install-packages

configure: packages
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) > $(BUILD_DIR).configure.log 2>&1 || (cat $(BUILD_DIR).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Runs the game: the Data folder the build made from game/ ($(BUILD_DIR)/Data,
# which $(BUILD_DIR)/bin/player also runs with no -datafolder), on a
# landscape phone of the standard art (PLAY_DEVICE, PLAY_SCREEN), in a
# window when there is a display, headless on the virtual clock otherwise.
# With ASSETS=FOLDER, builds that source folder (scripts and all) into a Data
# folder of its own under $(BUILD_DIR)/play/ and runs that instead. The
# engine's demo scene (Classes/tests/fixtures/demo) is a test fixture, built
# into $(BUILD_DIR)/demo/Data.
ASSETS ?=
PLAY_DEVICE ?= iPhone4,1
PLAY_SCREEN ?= 480x320@1
play: build
ifeq ($(ASSETS),)
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	    echo "make play: the game in a window ($(BUILD_DIR)/Data); the mouse is a finger, close the window or press Ctrl-C to quit"; \
	else \
	    echo "make play: no display, so the game ($(BUILD_DIR)/Data) runs headless; press Ctrl-C to quit"; \
	fi
	@VELTO_DEVICE_MODEL="$(PLAY_DEVICE)" VELTO_SCREEN="$(PLAY_SCREEN)" \
	    $(BUILD_DIR)/bin/player -datafolder $(BUILD_DIR)/Data $(PLAYER_OPTIONS)
else
	@folder="$$(cd "$(ASSETS)" && pwd)" && \
	data="$(BUILD_DIR)/play/$$(printf '%s' "$$folder" | sed 's|^/||; s|[/ ]|_|g')/Data" && \
	$(BUILD_DIR)/bin/databuild "$$folder" "$$data" && \
	echo "make play: $$data - close the window or press Ctrl-C to quit" && \
	$(BUILD_DIR)/bin/player -datafolder "$$data" $(PLAYER_OPTIONS)
endif

# Sanitized runs: the leak checker's record of dynamic thread-local blocks,
# taken from its __tls_get_addr hook, reads as garbage ranges with this
# system's C library once the GL driver's libraries are loaded, and its
# tracer then dies at exit ("Tracer caught signal 11"); the hook is off.
#
# The software GL driver rasterizes on the calling thread in tests: its worker
# threads only add hand-overs while ctest already keeps every processor busy
# (a game check takes a third less processor time), and the frames are the same.
ifeq ($(SANITIZE),)
TEST_ENV = LP_NUM_THREADS=0
else
TEST_ENV = LP_NUM_THREADS=0 ASAN_OPTIONS="$${ASAN_OPTIONS:+$$ASAN_OPTIONS:}intercept_tls_get_addr=0"
endif

test: build
	@cd $(BUILD_DIR) && $(TEST_ENV) ctest --output-on-failure -j $(TEST_JOBS) --timeout 600

# Pictures of every screen: the taps-only tour at 1x and 2x into
# $(BUILD_DIR)/screens/ with a contact sheet (tools/screens; --readme also
# makes the README's four pictures in docs/images/).
screens: build
	@/usr/bin/python3 tools/screens --build $(BUILD_DIR) $(SCREENS_OPTIONS)

bench: build
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@tools/run-benchmarks $(BUILD_DIR)

fuzz: packages
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTO_FUZZ=ON -DVELTO_BENCH=OFF \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > build-fuzz.configure.log 2>&1 || (cat build-fuzz.configure.log; exit 1)
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@tools/run-fuzzers build-fuzz

clean:
	rm -rf build build-san-* build-fuzz *.configure.log
