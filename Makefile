# The front door.
#   make run      builds the test program alone, with only what it needs, and starts it
#   make test     sets up a Debian machine for the tests, builds and runs every test, again
#                 with Clang, AddressSanitizer and UBSan, and the Windows build's under Wine; checks
#                 the .debs; ends with the list of the tests that did not run
#   make package  leaves the three .deb packages and the Windows .zip in build-packages/
# Each build is a preset of CMakePresets.json (cmake --preset NAME does the
# same); CMAKE_FLAGS adds to it, as in make test CMAKE_FLAGS=-DPROTOKOLL_BUILD_BENCH=ON.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Neither make's directory lines nor CMake's status lines; warnings and errors still show.
MAKEFLAGS += --no-print-directory
CONFIGURE = cmake --log-level=NOTICE
DEPS = scripts/install-deps.sh
PACKAGES = $(CURDIR)/build-packages
# Every ctest run keeps its results for the list of skipped tests.
CTEST = ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml

# The programs, tests off, installed to /usr and hardened as Debian builds its packages: build-run/.
CONFIGURE_RUN = $(CONFIGURE) --preset run $(CMAKE_FLAGS)

.PHONY: all deps test test-release test-sanitize test-windows windows bench run check-display \
        screenshot format fuzz package package-deb package-zip clean
# The steps share build folders: one after the other, also under make -j.
.NOTPARALLEL:

all:
	$(DEPS) build gui
	$(CONFIGURE_RUN)
	cmake --build build-run -j $(JOBS) --target protokolltest

# Starts the test program in the directory `make` was called in; its log lands
# there as PROTOKOL.TXT. It needs an X display, which is asked for first.
run: check-display all
	"$(CURDIR)/build-run/bin/protokolltest"

# FLTK draws on X11 alone: a Wayland session serves it through Xwayland's DISPLAY.
check-display:
	@if [ -z "$$DISPLAY" ]; then \
	  echo "make run: the test window needs an X display, and DISPLAY is not set." >&2; \
	  echo "  Run it in a terminal of a desktop session, or over ssh -X; on a machine" >&2; \
	  echo "  without a screen, Xvfb draws it where nobody sees it:" >&2; \
	  echo "  scripts/install-deps.sh display && xvfb-run make run" >&2; \
	  echo "  (make all builds it without starting it)" >&2; \
	  exit 1; \
	fi

# Everything make test needs, in one install: the tests' tools, the package
# tools and the Windows cross build with Wine.
deps:
	$(DEPS) build gui test display format fuzz package windows wine

test: deps test-release test-sanitize test-windows
	@scripts/skipped-tests.py release=build/ctest-results.xml \
	  sanitizer=build-sanitize/ctest-results.xml windows=build-win32/ctest-results.xml

# The release build's tests also check the .deb in build-packages/.
test-release: package-deb
	$(CONFIGURE) --preset release -DPROTOKOLL_CHECK_DEB_IN=$(PACKAGES) $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)
	rm -f build/ctest-results.xml
	$(CTEST) --test-dir build

# Built with Clang, so that every run proves both compilers.
test-sanitize:
	$(CONFIGURE) --preset sanitize $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	rm -f build-sanitize/ctest-results.xml
	$(CTEST) --test-dir build-sanitize

# The 32-bit Windows program, cross-built with its tests: build-win32/bin/protokolltest.exe.
windows:
	$(DEPS) build windows wine
	$(CONFIGURE) --preset windows
	cmake --build build-win32 -j $(JOBS)

# The Windows tests under Wine, in a Wine prefix of their own that goes afterwards.
test-windows: windows
	$(DEPS) display
	@rm -f build-win32/ctest-results.xml; \
	  prefix=$$(mktemp -d "$${TMPDIR:-/tmp}/protokoll-wine.XXXXXX"); \
	  WINEPREFIX="$$prefix" $(CTEST) --test-dir build-win32; \
	  status=$$?; WINEPREFIX="$$prefix" scripts/wine-run.sh --remove; exit $$status

bench:
	$(DEPS) build gui bench display
	$(CONFIGURE) --preset bench $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	scripts/run-benchmarks.sh build-bench

# The .debs, through CPack: protokoll (the command), protokolltest (the window)
# and libprotokoll-dev (libraries, headers, CMake and pkg-config files); and the
# Windows .zip (protokolltest.exe, protokoll.exe, README.txt and LICENSE.txt).
package: package-deb package-zip
	@ls -1 $(PACKAGES)/*.deb $(PACKAGES)/*.zip

package-deb:
	$(DEPS) build gui package
	$(CONFIGURE_RUN)
	cmake --build build-run -j $(JOBS)
	rm -rf $(PACKAGES)/*.deb $(PACKAGES)/_CPack_Packages
	cpack --config build-run/CPackConfig.cmake -B $(PACKAGES)
	rm -rf $(PACKAGES)/_CPack_Packages

# The Windows program alone, tests off: build-win32-run/.
package-zip:
	$(DEPS) build windows
	$(CONFIGURE) --preset windows-package
	cmake --build build-win32-run -j $(JOBS)
	rm -rf $(PACKAGES)/protokolltest-*-win32.zip $(PACKAGES)/_CPack_Packages
	cpack --config build-win32-run/CPackConfig.cmake -B $(PACKAGES)
	rm -rf $(PACKAGES)/_CPack_Packages

# Takes docs/screenshot-linux.png, the test window as the README shows it, under
# Xvfb. The target comes with the tests, so it is built in the tests' folder.
screenshot:
	$(DEPS) build gui test display
	$(CONFIGURE) --preset release $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS) --target screenshot

format:
	$(DEPS) format
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fuzzes each target for FUZZ_SECONDS seconds in build-fuzz/; fails when anything is found.
FUZZ_SECONDS ?= 60
# The fuzz targets are built with the test support, GoogleTest among it.
fuzz:
	$(DEPS) build fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz.sh

clean:
	rm -rf build build-run build-sanitize build-bench build-win32 build-win32-run build-packages \
	  build-fuzz
