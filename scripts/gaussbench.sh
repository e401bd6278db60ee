#!/usr/bin/env bash
# Set-up, build, run and test Gaussbench.
#   scripts/gaussbench.sh run    install what is missing, build, start the program
#   scripts/gaussbench.sh test   install what is missing, build, run every test
#                                (a normal build and an ASan+UBSan build)
#   scripts/gaussbench.sh bench  install what is missing, build, run the benchmarks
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

case "${1:-}" in
  run)
    configure build -DGB_BUILD_TESTS=ON -DGB_BUILD_BENCH=ON -DGB_SANITIZE=OFF
    # Only what the program needs: it starts sooner; the tests build with "test".
    cmake --build build --parallel "$jobs" --target gaussbench gaussbench-cli catalogue_db
    exec build/bin/gaussbench
    ;;
  test)
    build build -DGB_BUILD_TESTS=ON -DGB_BUILD_BENCH=ON -DGB_SANITIZE=OFF
    ctest --test-dir build --output-on-failure --parallel "$jobs"
    build build-asan -DGB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DGB_BUILD_TESTS=ON -DGB_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
    ;;
  bench)
    build build-release -DCMAKE_BUILD_TYPE=Release -DGB_BUILD_TESTS=OFF -DGB_BUILD_BENCH=ON -DGB_SANITIZE=OFF
    build-release/bin/gaussbench_bench "${@:2}"
    build-release/bin/gaussbench_gui_bench "${@:2}"
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
