# SPDX-License-Identifier: GPL-3.0-or-later
# What a person types. Every target installs what is missing first, then configures its build
# directory from its preset in CMakePresets.json, every time (cheap when nothing changed), so that
# a flag given in CMAKE_FLAGS always reaches an existing build directory. The presets set every
# on-off option of the project, so one taken away again falls back to the preset's value; other
# variables stay in the build directory's cache until changed or forgotten (CMAKE_FLAGS=-UNAME).
FUZZ_SECONDS ?= 60
BENCH_MIB    ?= 512
BENCH_ROUNDS ?= 11
JOBS         ?= $(shell nproc)
CMAKE_FLAGS  ?=
# The preset of configure, build, test, run and bench: dev, or ci, which CI uses (as dev, with
# compiler warnings as errors, in its own directory).
PRESET       ?= dev
# The build directories, as the presets name them.
BUILD_DIR_dev := build
BUILD_DIR_ci  := build-ci
BUILD_DIR    := $(BUILD_DIR_$(PRESET))
FUZZ_DIR     := build-fuzz
SAN_DIR      := build-sanitize
ifeq ($(BUILD_DIR),)
$(error PRESET=$(PRESET): dev or ci)
endif

.PHONY: all deps configure build test test-sanitize run bench fuzz package format clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	cmake --preset $(PRESET) $(CMAKE_FLAGS)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The core's unit tests and the window's offscreen tests once more, under AddressSanitizer and
# UndefinedBehaviorSanitizer (leak checking for the core only; see the test presets).
test-sanitize: deps
	cmake --preset sanitize $(CMAKE_FLAGS)
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize-unit -j $(JOBS)
	ctest --preset sanitize-gui -j $(JOBS)

run: build
	$(BUILD_DIR)/src/app/morvanex

bench: build
	$(BUILD_DIR)/bench/morvanex-bench --mib $(BENCH_MIB) --rounds $(BENCH_ROUNDS)
	@if [ -x $(BUILD_DIR)/bench/window/morvanex-window-bench ]; then \
	  $(BUILD_DIR)/bench/window/morvanex-window-bench --mib $(BENCH_MIB) --rounds $(BENCH_ROUNDS); fi

fuzz: deps
	cmake --preset fuzz $(CMAKE_FLAGS)
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/fuzz/filter-fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ_DIR)/corpus

package: build
	cpack --preset $(PRESET)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) build-ci $(SAN_DIR) $(FUZZ_DIR)
