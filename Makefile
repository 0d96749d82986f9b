# The two set-up commands are `make run` and `make test`; both install what is missing first.
BUILD      ?= build
BUILD_REL  ?= build-release
BUILD_ASAN ?= build-asan
BUILD_TSAN ?= build-tsan
JOBS       ?= $(shell nproc)
# The program's tests spend much of their time waiting for windows and processes, so twice as
# many of them run at a time as there are cores.
TEST_JOBS  ?= $(shell expr 2 \* $(JOBS))
FUZZ_SECONDS ?= 60
FUZZER     ?= circuit_file_fuzzer
ARGS       ?= $(CURDIR)/tests/fixtures/tiefpass.nwd
# The program and the tests are built with assertions on (no NDEBUG), so that the index checks
# of the 1-based arrays run in every test.
CHECKED    := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g"
# The sanitizer trees carry only line tables: their reports need no more.
SANITIZED  := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1"
# New trees are built by Ninja, which compiles a target's sources while the libraries it links
# are still being linked, so that both cores keep busy; a tree keeps the generator it was made with.
export CMAKE_GENERATOR ?= Ninja

.PHONY: all deps build run test test-main asan-tree test-asan test-tsan bench package fuzz fuzz-smoke \
        clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CHECKED)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/Tarvolin $(ARGS)

test: test-main test-asan test-tsan fuzz-smoke

test-main: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS)

# The engine, the metafile writer and the plot under AddressSanitizer and UndefinedBehaviorSanitizer,
# compiled with clang, which also builds the fuzzers in this tree, and the window for the program of
# its cases that only a sanitizer tells apart (closing it after edits).
asan-tree: deps
	cmake -S . -B $(BUILD_ASAN) $(SANITIZED) -DTARVOLIN_SANITIZE=address,undefined -DTARVOLIN_FUZZ=ON \
	      -DCMAKE_CXX_COMPILER=clang++

test-asan: asan-tree
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

# The threaded calculation, measurement and CSV writer under ThreadSanitizer.
test-tsan: deps
	cmake -S . -B $(BUILD_TSAN) $(SANITIZED) -DTARVOLIN_SANITIZE=thread
	cmake --build $(BUILD_TSAN) -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir $(BUILD_TSAN) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD_REL) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_REL) -j $(JOBS) --target tarvolin_benchmarks
	QT_QPA_PLATFORM=offscreen $(BUILD_REL)/bin/tarvolin_benchmarks --benchmark_min_time=0.5

# The Debian package $(BUILD_REL)/tarvolin_<version>_amd64.deb, of the program and what it
# installs only (no tests, no benchmarks).
package: deps
	cmake -S . -B $(BUILD_REL) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_REL) -j $(JOBS) --target Tarvolin tarvolin_icons
	cd $(BUILD_REL) && cpack

fuzz: asan-tree
	cmake --build $(BUILD_ASAN) -j $(JOBS) --target $(FUZZER)
	mkdir -p fuzz/corpus-run/$(FUZZER)
	$(BUILD_ASAN)/bin/$(FUZZER) -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	      -rss_limit_mb=2048 fuzz/corpus-run/$(FUZZER) fuzz/corpus

# The circuit-file fuzzer for 20 s.
fuzz-smoke: FUZZ_SECONDS = 20
fuzz-smoke: FUZZER = circuit_file_fuzzer
fuzz-smoke: fuzz

clean:
	rm -rf $(BUILD) $(BUILD_REL) $(BUILD_ASAN) $(BUILD_TSAN) fuzz/corpus-run
