#!/usr/bin/env bash
# Set-up, build, run and test Gaussbench.
#   scripts/gaussbench.sh run    install what is missing, build, start the program
#   scripts/gaussbench.sh test   install what is missing, build, run every test
#                                (the release build and an ASan+UBSan build)
#   scripts/gaussbench.sh bench  install what is missing, build, run the benchmarks
#                                (and bench/startup.sh: the program's start)
#   scripts/gaussbench.sh package  install what is missing, build (release), make
#                                the Debian package build-release/package/gaussbench_*.deb
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/setup.sh

configure() {  # configure <dir> [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -Wno-dev "$@" >/dev/null
}

build() {  # build <dir> [cmake options...]
  configure "$@"
  cmake --build "$1" --parallel "$jobs"
}

# The release build: the tests, the benchmarks and the package all come from
# this one build, so CI compiles the program twice (release and sanitizers),
# not three times.
release_build() {
  build build-release -DCMAKE_BUILD_TYPE=Release -DGB_BUILD_TESTS=ON -DGB_BUILD_BENCH=ON -DGB_SANITIZE=OFF
}

case "${1:-}" in
  run)
    configure build -DGB_BUILD_TESTS=ON -DGB_BUILD_BENCH=ON -DGB_SANITIZE=OFF
    # Only what the program needs: it starts sooner; the tests build with "test".
    cmake --build build --parallel "$jobs" --target gaussbench gaussbench-cli catalogue_db
    exec build/bin/gaussbench
    ;;
  test)
    release_build
    ctest --test-dir build-release --output-on-failure --parallel "$jobs"
    build build-asan -DGB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DGB_BUILD_TESTS=ON -DGB_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
    ;;
  bench)
    release_build
    build-release/bin/gaussbench_bench "${@:2}"
    build-release/bin/gaussbench_gui_bench "${@:2}"
    bench/startup.sh build-release
    ;;
  package)
    release_build
    rm -f build-release/package/gaussbench_*.deb
    cpack --config build-release/CPackConfig.cmake >/dev/null
    deb=$(ls build-release/package/gaussbench_*.deb)
    # The package's own files work: its CLI on its catalogue.
    check=$(mktemp -d)
    trap 'rm -rf "$check"' EXIT
    dpkg-deb -x "$deb" "$check"
    "$check/usr/bin/gaussbench-cli" cores >/dev/null
    echo "$deb"
    ;;
  *)
    echo "usage: $0 run|test|bench|package" >&2
    exit 2
    ;;
esac
