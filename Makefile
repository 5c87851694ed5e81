# What a person types. Every target installs what is missing first.
BUILD_DIR    ?= build
SAN_DIR      ?= build-sanitize
FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 60
BENCH_MIB    ?= 512
JOBS         ?= $(shell nproc)
CMAKE_FLAGS  ?=
GENERATOR    := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps configure build test test-sanitize run bench fuzz package format clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@test -f $(BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# The core's unit tests and the window's offscreen tests once more, under AddressSanitizer and
# UndefinedBehaviorSanitizer. Leak checking stays on for the core only: Qt and fontconfig keep
# caches alive until exit, which the leak checker would report.
test-sanitize: deps
	@test -f $(SAN_DIR)/CMakeCache.txt || cmake -S . -B $(SAN_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	  -DMORVANEX_SANITIZE=ON -DMORVANEX_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(SAN_DIR) -j $(JOBS)
	ctest --test-dir $(SAN_DIR) -L unit --output-on-failure --no-tests=error -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir $(SAN_DIR) -L gui --output-on-failure --no-tests=error -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/morvanex

bench: build
	$(BUILD_DIR)/bench/morvanex-bench --mib $(BENCH_MIB)
	@if [ -x $(BUILD_DIR)/bench/window/morvanex-window-bench ]; then \
	  $(BUILD_DIR)/bench/window/morvanex-window-bench --mib $(BENCH_MIB); fi

fuzz: deps
	@test -f $(FUZZ_DIR)/CMakeCache.txt || CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANEX_FUZZ=ON -DMORVANEX_GUI=OFF -DMORVANEX_TESTS=OFF \
	  -DMORVANEX_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/fuzz/filter-fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ_DIR)/corpus

package: build
	cd $(BUILD_DIR) && cpack -G DEB

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) $(FUZZ_DIR)
