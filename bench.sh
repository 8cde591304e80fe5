#!/usr/bin/env bash
# Builds and runs the benchmarks. Arguments go to Google Benchmark: ./bench.sh --benchmark_filter=Report
set -euo pipefail
cd "$(dirname "$0")"

source scripts/packages.sh
install_missing "${build_packages[@]}" libbenchmark-dev
cmake --preset release >&2
cmake --build --preset release --target tamiq_bench >&2

exec build/tamiq_bench "$@"
