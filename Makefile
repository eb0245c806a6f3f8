# Entry points for people and CI. Everything builds into build/.
# Only deps, run, test, windows and web install packages (deps installs what is
# missing); the other targets expect them and never call apt.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test windows web golden bench bench-export bench-jobs bench-web deb release check-reproducible clean

all: build

deps:
	@scripts/install-deps.sh

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: deps
	@$(MAKE) --no-print-directory build
	@scripts/run-show.sh $(BUILD)

test: deps
	@$(MAKE) --no-print-directory build
	@scripts/run-tests.sh $(BUILD)

# vrok.exe cross-built with mingw-w64 into build-win/, its data in build-win/run/.
windows:
	@scripts/install-deps.sh windows
	@$(MAKE) --no-print-directory build
	@scripts/build-windows.sh $(BUILD) build-win

# The show for web browsers: build-web/ is a static folder any web server can
# host (libopenmpt and zlib built with emcc once, into ~/.cache/vrok-web/),
# and build-web-dist/ its downloads: the folder as a zip, and the whole show
# in one HTML file; puppeteer-core for its tests in Chromium, Firefox and
# WebKit, as pinned in tests/browser.
web:
	@scripts/install-deps.sh web
	@$(MAKE) --no-print-directory build
	@scripts/build-web.sh $(BUILD) build-web
	@scripts/package-web.sh build-web build-web-dist
	@cd tests/browser && npm ci --no-audit --no-fund --loglevel=error

bench: build
	@scripts/bench.sh $(BUILD)

# The web build in Chromium, Firefox and WebKit: the page's weight, and per
# engine its start-up and each scene's frame and processor time beside the
# native renderer's (Firefox and WebKit on a private Xvfb display when
# there is none).
bench-web: build
	@if [ -n "$$DISPLAY" ]; then node tests/browser/bench.mjs; \
	else xvfb-run -a -s "-screen 0 1280x1024x24" node tests/browser/bench.mjs; fi

bench-export: build
	@scripts/bench-export.sh $(BUILD)

# Export speed against the number of workers (also the end of `make bench`).
bench-jobs: build
	@scripts/bench-jobs.sh $(BUILD)

golden: build
	@cmake --build $(BUILD) --target golden

deb:
	@scripts/make-deb.sh

# Every download in dist/, from the last commit, the same bytes wherever it
# is made (the packages, the source package, the Windows zip, the web zip,
# the single-file page, SHA256SUMS); check-reproducible makes it twice in
# two fresh clones and compares.
release:
	@scripts/install-deps.sh release
	@scripts/make-release.sh

check-reproducible:
	@scripts/install-deps.sh release
	@scripts/check-reproducible.sh

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz build-win build-web build-web-obj build-web-dist build-release dist tests/browser/node_modules
