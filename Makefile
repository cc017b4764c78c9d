# The two commands a user needs: `make demo` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
WINE_RUN := cmake/wine-run.sh
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
FUZZ_TARGETS ?=

.PHONY: bench check-layers check-format all deps build build-linux build-windows build-asan build-fuzz build-maven install-plugin fuzz test test-linux test-asan test-windows test-maven test-fuzz demo clean

all: build

deps:
	@scripts/install-deps.sh

build: deps build-linux build-windows build-maven

build-linux:
	cmake --preset linux >/dev/null
	cmake --build build/linux -j $(JOBS)

build-windows:
	cmake --preset windows >/dev/null
	cmake --build build/windows -j $(JOBS)

# zelto-maven-plugin, offline with Debian's Maven; it carries what both trees built.
build-maven: build-linux build-windows
	cmake -S java/maven-plugin -B build/maven >/dev/null
	cmake --build build/maven

# The plugin, for your own builds: into your local Maven repository, offline, with Debian's artifacts it needs.
install-plugin: deps build-maven
	@scripts/install-maven-plugin.sh build/maven

build-asan:
	cmake --preset linux-asan >/dev/null
	cmake --build build/linux-asan -j $(JOBS)

build-fuzz:
	cmake --preset fuzz >/dev/null
	cmake --build build/fuzz -j $(JOBS)

# Every suite runs even when an earlier one failed; the exit status reports any failure. ZELTO_TEST_LANES=3 runs
# the suites that share nothing side by side, and builds the sanitized and fuzz trees in their lanes while the other
# suites run (scripts/test-suites.sh says which); by default the steps run one after the other.
test: deps build
	@status=0; \
	$(MAKE) --no-print-directory check-layers || status=1; \
	$(MAKE) --no-print-directory check-format || status=1; \
	MAKE="$(MAKE)" scripts/test-suites.sh || status=1; \
	exit $$status

# A folder of src/ includes only its own and lower layers' headers (src/layers.txt).
check-layers:
	@scripts/check-layers.sh

# Every C and C++ file matches .clang-format (scripts/format.sh applies it).
check-format:
	@scripts/check-format.sh

test-linux:
	cd build/linux && ctest -j $(JOBS) --output-on-failure

test-asan:
	cd build/linux-asan && ctest -j $(JOBS) --output-on-failure

# The whole Windows run has one virtual display, and the Wine servers are started
# inside it: a server started without a display breaks the windows of later runs.
# The unit tests, the end-to-end cases without a display and those that draw on it
# each have a prefix of their own (tests/e2e/CMakeLists.txt says why), booted side
# by side before the first case.
WINE_PREFIXES := $(foreach p,wineprefix wineprefix-headless wineprefix-display,$(CURDIR)/build/windows/$(p))
test-windows:
	@for p in $(WINE_PREFIXES); do WINEPREFIX=$$p /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true; done
	xvfb-run -a bash -c 'for p in $(WINE_PREFIXES); do ZELTO_WINEPREFIX=$$p $(WINE_RUN) cmd /c exit </dev/null >/dev/null 2>&1 & done; wait; \
	  cd build/windows && ctest -j $(JOBS) --output-on-failure'

# The sample project built with mvn -o against the plugin; its launchers run on Linux and under Wine.
test-maven:
	cd build/maven && ctest -j $(JOBS) --output-on-failure

# A few seconds of every fuzz target, starting from the repository's seeds.
test-fuzz:
	@scripts/fuzz.sh --smoke $(FUZZ_SMOKE_SECONDS) $(FUZZ_TARGETS)

# Every fuzz target for FUZZ_SECONDS (FUZZ_TARGETS picks some); build/fuzz/logs has the details.
fuzz: deps build-fuzz
	@scripts/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_TARGETS)

demo: deps build-linux
	@scripts/demo.sh

clean:
	rm -rf build

# Benchmarks print figures; they are never part of the tests.
bench: deps build-linux
	@scripts/bench-start.sh
	@echo
	@scripts/bench-exit.sh
	@echo
	@scripts/bench-restart.sh
	@echo
	@scripts/bench-extract.sh
	@echo
	@scripts/bench-version.sh
	@echo
	@scripts/bench-splash.sh
	@echo
	@scripts/bench-large-app.sh
	@echo
	@scripts/bench-startup-cache.sh
	@echo
	@scripts/bench-inspect.sh
