# Front door: `make` builds, `make run` starts QSOPAD here, `make test` runs every test.
BUILD      ?= build
TESTBUILD  ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
SANITIZE   ?= ON
WERROR     ?= ON

.PHONY: all run test bench clean deps

all: $(BUILD)/qsopad

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

$(BUILD)/qsopad: deps $(BUILD)/Makefile FORCE
	cmake --build $(BUILD) -j $(JOBS) --target qsopad

run: $(BUILD)/qsopad
	./$(BUILD)/qsopad

test: deps
	cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DQSOPAD_SANITIZE=$(SANITIZE) -DQSOPAD_WERROR=$(WERROR) -DQSOPAD_BENCH=OFF
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target qsopad qsopad_bench
	./$(BUILD)/qsopad_bench

deps:
	@./tools/ensure-deps

clean:
	rm -rf $(BUILD) $(TESTBUILD)

FORCE:
