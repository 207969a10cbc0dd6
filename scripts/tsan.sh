#!/usr/bin/env bash
# ThreadSanitizer over the code that crosses threads: the recovery keeper's worker, the import's cutting
# threads and PNG decoder, the merge's hashing thread, the text form's reader and writer ahead, and
# shared layers copied on one thread while another writes. Builds build-tsan/ (clang, KP_TSAN) with only
# thread_tests and runs it; any race reported fails the run. Not part of ./test, which must stay short on
# a fresh clone.
#   scripts/tsan.sh [BUILD_DIR]      (default build-tsan)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tsan}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DKP_TSAN=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target thread_tests
# Qt is not built with the sanitizer: what it does inside itself is not ours to judge.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
QT_QPA_PLATFORM=offscreen "$build/tests/thread_tests"
