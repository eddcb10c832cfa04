# The front door. `make test` sets up a fresh Debian machine, builds and runs
# every test, then runs them again with AddressSanitizer and UBSan.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps test test-release test-sanitize test-windows bench run screenshot windows format clean

all: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

deps:
	scripts/install-deps.sh base gui

test: deps test-release test-sanitize test-windows

test-release:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROTOKOLL_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPROTOKOLL_WERROR=ON \
	  -DPROTOKOLL_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The 32-bit Windows program, cross-built: build-win32/bin/protokolltest.exe.
windows:
	scripts/install-deps.sh base windows
	cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROTOKOLL_WERROR=ON
	cmake --build build-win32 -j $(JOBS)

# The Windows tests under Wine, in a Wine prefix of their own that goes afterwards.
test-windows: windows
	scripts/install-deps.sh gui
	@prefix=$$(mktemp -d "$${TMPDIR:-/tmp}/protokoll-wine.XXXXXX"); \
	  WINEPREFIX="$$prefix" ctest --test-dir build-win32 --output-on-failure -j $(JOBS); \
	  status=$$?; WINEPREFIX="$$prefix" wineserver -k 2>/dev/null; \
	  rm -rf "$$prefix" "$$prefix.lock"; exit $$status

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPROTOKOLL_BUILD_BENCH=ON \
	  -DPROTOKOLL_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	bench/run-benchmarks.sh build-bench

# Starts the test program in the directory `make` was called in; its log lands
# there as PROTOKOL.TXT.
run: all
	"$(CURDIR)/build/bin/protokolltest"

# Takes docs/screenshot-linux.png, the test window as the README shows it, under Xvfb.
screenshot: all
	cmake --build build --target screenshot

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-sanitize build-bench build-win32
