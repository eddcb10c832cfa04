# The front door. `make test` sets up a fresh Debian machine, builds and runs
# every test, then runs them again with AddressSanitizer and UBSan.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps test test-release test-sanitize bench run windows format clean

all: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

deps:
	scripts/install-deps.sh base gui

test: deps test-release test-sanitize

test-release:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROTOKOLL_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPROTOKOLL_WERROR=ON \
	  -DPROTOKOLL_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPROTOKOLL_BUILD_BENCH=ON \
	  -DPROTOKOLL_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	bench/run-benchmarks.sh build-bench

# Starts the test program in the directory `make` was called in; its log lands
# there as PROTOKOL.TXT.
run: all
	"$(CURDIR)/build/bin/protokolltest"

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-sanitize build-bench build-win32
