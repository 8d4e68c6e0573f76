#!/usr/bin/env bash
# make web-test: the page in BUILD_DIR played in Debian's headless Chromium through chromedriver.
# Screenshots go to BUILD_DIR/web-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build-web}"
mkdir -p "$build_dir/web-test"
# Debian's selenium is installed for Debian's python, which may not be the first on PATH.
exec /usr/bin/python3 tests/web/page_test.py "$build_dir" "$build_dir/web-test"
