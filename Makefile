# Entry points for people and CI. Everything builds into build/.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test golden bench bench-export clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-show.sh $(BUILD)

test: build
	@scripts/run-tests.sh $(BUILD)

bench: build
	@scripts/bench.sh $(BUILD)

bench-export: build
	@scripts/bench-export.sh $(BUILD)

golden: build
	@cmake --build $(BUILD) --target golden

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz
