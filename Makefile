# Front door: `make` builds, `make run` starts QSOPAD here, `make test` runs every test.
BUILD      ?= build
TESTBUILD  ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
SANITIZE   ?= ON
WERROR     ?= ON

# `make fuzz`: random keys through the whole program under the sanitizers,
# KEYS keys for each seed of SEEDS ("42", "1000-1099", "3,9,12-15"); by
# default 100 seeds from a new start each time. A failure prints its seed
# and the command that replays it.
FUZZ_FIRST := $(shell date +%s)
SEEDS      ?= $(FUZZ_FIRST)-$(shell expr $(FUZZ_FIRST) + 99)
KEYS       ?= 20000

.PHONY: all run test bench clean deps fuzz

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
	cd $(TESTBUILD) && ctest --output-on-failure

fuzz: deps
	cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DQSOPAD_SANITIZE=$(SANITIZE) -DQSOPAD_WERROR=$(WERROR) -DQSOPAD_BENCH=OFF
	cmake --build $(TESTBUILD) -j $(JOBS)
	QSOPAD_FUZZ_SEEDS='$(SEEDS)' QSOPAD_FUZZ_KEYS='$(KEYS)' \
	  ./$(TESTBUILD)/qsopad_tests --gtest_filter='RandomKeys.AsManyAsAsked'

bench: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target qsopad qsopad_bench
	./$(BUILD)/qsopad_bench

deps:
	@./tools/ensure-deps

clean:
	rm -rf $(BUILD) $(TESTBUILD)

FORCE:
