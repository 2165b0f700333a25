# Convenience wrapper around CMake: make, make run, make test, make bench, make fuzz.
BUILD    ?= build
# One compiler job per core, but no more than the free memory holds at about 1.5 GB each (a Qt file takes
# nearly that much), and at least one.
JOBS     ?= $(shell awk -v cores=$$(nproc) '/^MemAvailable:/ { jobs = int($$2 / 1572864); \
              if (jobs > cores) jobs = cores; if (jobs < 1) jobs = 1; print jobs }' /proc/meminfo)
CMAKE_FLAGS ?=

ifeq ($(SANITIZE),1)
  BUILD := build-asan
  CMAKE_FLAGS += -DPELLARIN_SANITIZE=ON
  export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS ?= suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
endif
ifeq ($(FUZZ),1)
  BUILD := build-fuzz
  CMAKE_FLAGS += -DPELLARIN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF
endif
# WERROR and SANITIZE are taken from this command line each time, never kept in a build folder's cache from an
# earlier run: a plain `make test` after `make test WERROR=1` builds without -Werror.
ifeq ($(WERROR),1)
  CMAKE_FLAGS += -DPELLARIN_WERROR=ON
else
  CMAKE_FLAGS += -DPELLARIN_WERROR=OFF
endif
ifneq ($(SANITIZE),1)
  CMAKE_FLAGS += -DPELLARIN_SANITIZE=OFF
endif

.PHONY: all deps configure build run test test-unprivileged bench fuzz fuzz-ci clean

# Configuring needs only the game's packages; the tests join in when their packages are there. A new build folder
# is made for Ninja, which compiles a library's files while the libraries below it are still being compiled (make
# waits for each library in turn); a folder configured before keeps its generator.
GENERATOR = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-G Ninja)
CONFIGURE = cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS) > $(BUILD).configure.log 2>&1 || { cat $(BUILD).configure.log; exit 1; }

all: build

deps:
	@scripts/install-deps

configure: deps
	@$(CONFIGURE)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs: its packages, its libraries and the program; its data files are in data/.
run:
	@scripts/install-deps --run
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target pellarin
	cd data && ../$(BUILD)/pellarin

# CTEST_FLAGS: more of ctest's options, such as -LE chroot (leave out the tests that make chroots from the archive).
CTEST_FLAGS ?=
test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) $(CTEST_FLAGS)

# The rows that need a user whom file permissions stop, run as nobody: as root (CI) the suite skips them.
test-unprivileged: build
	@scripts/run-unprivileged $(BUILD)

bench:
	@scripts/install-deps --bench
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest -L bench --output-on-failure --no-tests=error
	@scripts/run-benchmarks $(BUILD)
	@scripts/measure --build $(BUILD)
	@$(MAKE) --no-print-directory web
	@bench/web_page.py --site $(BUILD)/web/site --tour $(BUILD)/tests/web/web_tour

fuzz:
	$(MAKE) FUZZ=1 build
	@scripts/run-fuzzers build-fuzz $${FUZZ_SECONDS:-600}

fuzz-ci:
	$(MAKE) FUZZ=1 build
	@scripts/run-fuzzers build-fuzz $${FUZZ_SECONDS:-60}

# make install [PREFIX=/usr/local] [DESTDIR=...]: the game, its data, launcher, icons, metainfo, man pages.
# make package: build-package/pellarin_<version>_<arch>.deb (apt install ./build-package/pellarin_*.deb), from a
# build of its own that holds only what goes into the .deb: no tests, none of the test packages. Two builds of
# one commit give the same bytes: SOURCE_DATE_EPOCH, the last commit's time unless set (in a source tarball the
# changelog's date, scripts/source-date-epoch), dates the resources that
# rcc builds into the program and every file in the .deb (packaging/cpack_project_config.cmake). It precompiles no
# headers: GCC's precompiled headers are loaded at whatever address the system gives, which can change what the
# compiler emits, and one of two package builds of one commit came out different with them.
# CPack runs under umask 022, as dpkg-buildpackage does: the modes of the .deb's own members (its ar headers) come
# from the umask; the modes of the files in it are set whatever the umask (packaging/check_package_tree.cmake).
PREFIX ?= /usr/local
PACKAGE_BUILD ?= build-package
.PHONY: install uninstall package

# make install builds only what it installs, strips the programs as the package does, and records what it
# installed for make uninstall, which removes exactly that (scripts/install-tree).
install:
	@scripts/install-deps --run
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target installable
	@DESTDIR="$(DESTDIR)" scripts/install-tree install $(BUILD) "$(PREFIX)"

uninstall:
	@scripts/install-tree uninstall $(BUILD)

package:
	@scripts/install-deps --package
	@cmake -S . -B $(PACKAGE_BUILD) -DBUILD_TESTING=OFF -DPELLARIN_PACKAGE_ONLY=ON -DPELLARIN_PCH=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(filter-out -DPELLARIN_SANITIZE=ON,$(CMAKE_FLAGS)) > $(PACKAGE_BUILD).configure.log 2>&1 \
	  || { cat $(PACKAGE_BUILD).configure.log; exit 1; }
	@export SOURCE_DATE_EPOCH=$$(scripts/source-date-epoch) && \
	  cmake --build $(PACKAGE_BUILD) -j $(JOBS) && cd $(PACKAGE_BUILD) && umask 022 && cpack -G DEB

# make web: the page in $(BUILD)/web/site, the folder to copy to a web server, and $(BUILD)/web/pellarin.html, the
# page in one file; make run-web: serves the site on 127.0.0.1 and prints the address.
WEB_PORT ?= 8014
.PHONY: web run-web

web:
	@scripts/install-deps --web
	@scripts/build-web $(BUILD)/web --jobs $(JOBS) $(if $(filter 1,$(WERROR)),--werror)

run-web: web
	@echo "Pellarin: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server --bind 127.0.0.1 --directory $(BUILD)/web/site $(WEB_PORT)

clean:
	rm -rf build build-asan build-fuzz build-web build-package build*.configure.log
