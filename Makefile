# Front door: `make` builds, `make run` starts QSOPAD here, `make test` runs every test.
BUILD      ?= build
TESTBUILD  ?= build-test
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
SANITIZE   ?= ON
WERROR     ?= ON
PREFIX     ?= /usr/local
DEBDIR     ?= $(BUILD)

# `make fuzz`: random keys through the whole program under the sanitizers,
# KEYS keys for each seed of SEEDS ("42", "1000-1099", "3,9,12-15"); by
# default 100 seeds from a new start each time. A failure prints its seed
# and the command that replays it.
FUZZ_FIRST := $(shell date +%s)
SEEDS      ?= $(FUZZ_FIRST)-$(shell expr $(FUZZ_FIRST) + 99)
KEYS       ?= 20000

.PHONY: all run test bench clean deps install deb fuzz

all: $(BUILD)/qsopad

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

$(BUILD)/qsopad: deps $(BUILD)/Makefile FORCE
	cmake --build $(BUILD) -j $(JOBS) --target qsopad

# `make run` keeps DEFALT.DRV and the log in a directory of their own,
# RUNDIR, which git ignores, so a try of the logbook never lands in a commit.
RUNDIR     ?= run

run: $(BUILD)/qsopad
	@mkdir -p '$(RUNDIR)'
	@echo "QSOPAD runs in $(abspath $(RUNDIR)) (kept out of git); its files stay there."
	cd '$(RUNDIR)' && '$(abspath $(BUILD))/qsopad'

test: deps
	cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DQSOPAD_SANITIZE=$(SANITIZE) -DQSOPAD_WERROR=$(WERROR) -DQSOPAD_BENCH=OFF
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DQSOPAD_SANITIZE=$(SANITIZE) -DQSOPAD_WERROR=$(WERROR) -DQSOPAD_BENCH=OFF
	cmake --build $(TESTBUILD) -j $(JOBS)
	QSOPAD_FUZZ_SEEDS='$(SEEDS)' QSOPAD_FUZZ_KEYS='$(KEYS)' \
	  ./$(TESTBUILD)/qsopad_tests --gtest_filter='RandomKeys.AsManyAsAsked'

bench: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target qsopad qsopad_bench
	./$(BUILD)/qsopad_bench

# Installs bin/qsopad and share/man/man1/qsopad.1 under $(DESTDIR)$(PREFIX).
install: $(BUILD)/qsopad
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package qsopad_VERSION_ARCH.deb in $(DEBDIR), checked by lintian.
deb: $(BUILD)/qsopad
	cpack --config $(BUILD)/CPackConfig.cmake -B "$(abspath $(DEBDIR))"
	lintian --fail-on error "$(DEBDIR)/qsopad_$$($(BUILD)/qsopad --version | cut -d' ' -f2)_$$(dpkg --print-architecture).deb"

# What the goal needs beyond the build: the packaging tools for deb and test.
deb: DEPS_FOR = deb
test: DEPS_FOR = test
deps:
	@./tools/ensure-deps $(DEPS_FOR)

clean:
	rm -rf $(BUILD) $(TESTBUILD)

FORCE:
