#!/usr/bin/env bash
# Builds the program and starts it with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

source "$root/scripts/packages.sh"
install_missing "${build_packages[@]}"
(cd "$root" && cmake --preset release && cmake --build --preset release) >&2

exec "$root/build/Tamiq" "$@"
