# The two set-up commands are `make run` and `make test`; both install what is missing first.
BUILD      ?= build
BUILD_REL  ?= build-release
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZER     ?= circuit_file_fuzzer
ARGS       ?= tests/fixtures/tiefpass.nwd

.PHONY: all deps build run test bench fuzz fuzz-smoke clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/Tarvolin $(ARGS)

test: build fuzz-smoke
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD_REL) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_REL) -j $(JOBS) --target tarvolin_benchmarks
	QT_QPA_PLATFORM=offscreen $(BUILD_REL)/bench/tarvolin_benchmarks --benchmark_min_time=0.5

$(BUILD_FUZZ)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_FUZZ) -DTARVOLIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang

fuzz: deps $(BUILD_FUZZ)/CMakeCache.txt
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target $(FUZZER)
	mkdir -p fuzz/corpus-run/$(FUZZER)
	$(BUILD_FUZZ)/fuzz/$(FUZZER) -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	      -rss_limit_mb=2048 fuzz/corpus-run/$(FUZZER) fuzz/corpus

fuzz-smoke:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=20

clean:
	rm -rf $(BUILD) $(BUILD_REL) $(BUILD_FUZZ) fuzz/corpus-run
