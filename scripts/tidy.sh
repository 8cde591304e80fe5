#!/usr/bin/env bash
# Runs clang-tidy over the program's sources, or over those whose paths match the arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/packages.sh
install_missing "${build_packages[@]}" clang-tidy-16

# Clang cannot read the headers that GCC has precompiled.
cmake --preset release -B build/tidy -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
run-clang-tidy-16 -quiet -p build/tidy "${@:-$PWD/src/}"
