# The two set-up commands are `make run` and `make test`; both install what is missing first.
BUILD      ?= build
BUILD_REL  ?= build-release
BUILD_ASAN ?= build-asan
BUILD_TSAN ?= build-tsan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZER     ?= circuit_file_fuzzer
ARGS       ?= $(CURDIR)/tests/fixtures/tiefpass.nwd
# The program and the tests are built with assertions on (no NDEBUG), so that the index checks
# of the 1-based arrays run in every test.
CHECKED    := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g"
# The tests that run threads: the calculation of the variants and the CSV writer.
TSAN_TESTS := Calculate.*:CalculateFailure.*:FastPath.*:CsvExport.*:Property.*:Characteristics.*

.PHONY: all deps build run test test-main test-asan test-tsan bench package fuzz fuzz-smoke clean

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
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The engine, the metafile writer and the plot under AddressSanitizer and UndefinedBehaviorSanitizer.
# Each suite runs as one process: a process per test would spend most of its time loading.
test-asan: deps
	cmake -S . -B $(BUILD_ASAN) $(CHECKED) -DTARVOLIN_SANITIZE=address,undefined
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	for suite in core emf plot; do \
	  QT_QPA_PLATFORM=offscreen $(BUILD_ASAN)/bin/$${suite}_tests --gtest_brief=1 || exit 1; \
	done

# The threaded calculation and CSV writer under ThreadSanitizer.
test-tsan: deps
	cmake -S . -B $(BUILD_TSAN) $(CHECKED) -DTARVOLIN_SANITIZE=thread
	cmake --build $(BUILD_TSAN) -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1 $(BUILD_TSAN)/bin/core_tests --gtest_brief=1 \
	      --gtest_filter='$(TSAN_TESTS)'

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

$(BUILD_FUZZ)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_FUZZ) -DTARVOLIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang

fuzz: deps $(BUILD_FUZZ)/CMakeCache.txt
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target $(FUZZER)
	mkdir -p fuzz/corpus-run/$(FUZZER)
	$(BUILD_FUZZ)/bin/$(FUZZER) -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	      -rss_limit_mb=2048 fuzz/corpus-run/$(FUZZER) fuzz/corpus

fuzz-smoke:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=20

clean:
	rm -rf $(BUILD) $(BUILD_REL) $(BUILD_ASAN) $(BUILD_TSAN) $(BUILD_FUZZ) fuzz/corpus-run
