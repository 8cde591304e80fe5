#!/usr/bin/env bash
# Checks the formatting, runs every test under ASan and UBSan, and builds the release program.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/packages.sh
install_missing "${build_packages[@]}" "${test_packages[@]}"

find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror

cmake --preset release
cmake --build --preset release --target all tamiq_bench

cmake --preset check
cmake --build --preset check
ctest --preset check --parallel "$(nproc)"

# What ships is the release program, so it does the unattended runs and bills the damaged images once more.
TAMIQ_PROGRAM_DIR=$PWD/build ctest --preset check --parallel "$(nproc)" --tests-regex '^app/(Program\.|Images/)'
