# Thin wrapper over CMake.
BUILD      ?= build
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECS  ?= 30

.PHONY: all run test install deb bench fuzz fuzz-smoke man soak clean

all:
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DORBMEND_TESTS=OFF
	cmake --build $(BUILD)/release -j $(JOBS)

# Starts the program in a scratch demo directory holding a copy of the demo bulletin.
run: all
	mkdir -p $(BUILD)/demo
	cp tests/data/sample-150.tle $(BUILD)/demo/bulletin.txt
	cd $(BUILD)/demo && ../release/orbmend

# The manual page as it will be installed, read from the checkout: the
# configure step writes it as $(BUILD)/release/orbmend.1.
man:
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DORBMEND_TESTS=OFF
	man -l $(BUILD)/release/orbmend.1

test:
	cmake -S . -B $(BUILD)/test -DCMAKE_BUILD_TYPE=Debug -DORBMEND_SANITIZE=ON -DORBMEND_WERROR=ON
	cmake --build $(BUILD)/test -j $(JOBS)
	cd $(BUILD)/test && ctest --output-on-failure

install: all
	cmake --install $(BUILD)/release --prefix $(PREFIX) --strip

# The Debian package of the release build, in $(BUILD)/deb.
deb: all
	rm -f $(BUILD)/deb/orbmend_*.deb
	cd $(BUILD)/release && cpack -G DEB -B $(abspath $(BUILD))/deb
	@ls $(BUILD)/deb/orbmend_*.deb

bench:
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DORBMEND_TESTS=OFF -DORBMEND_BENCH=ON
	cmake --build $(BUILD)/bench -j $(JOBS)
	for b in $(BUILD)/bench/bench_*; do $$b || exit 1; done

fuzz:
	CXX=clang++ cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=Debug -DORBMEND_TESTS=OFF -DORBMEND_FUZZ=ON -DORBMEND_SANITIZE=ON
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	# Each target starts from its seeds (fuzz/seeds/NAME, if any); what it finds goes to build/, not to the seeds.
	for f in $(BUILD)/fuzz/fuzz_*; do \
	  n=$${f##*/fuzz_}; mkdir -p $(BUILD)/fuzz/corpus/$$n; \
	  $$f -max_total_time=$(FUZZ_SECS) -rss_limit_mb=2048 $(BUILD)/fuzz/corpus/$$n $$(test -d fuzz/seeds/$$n && echo fuzz/seeds/$$n) || exit 1; \
	done

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECS=5

# A simulated year of daily cron runs on the release build, checked day by day against a model (minutes at most).
soak: all
	python3 tests/soak/year.py $(BUILD)/release/orbmend 365

clean:
	rm -rf $(BUILD)
