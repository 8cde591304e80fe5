#!/usr/bin/env bash
# Builds the program and starts it with the given arguments. Without any, shows a sample meter's monthly report.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build=$root/build

source "$root/scripts/packages.sh"
install_missing "${build_packages[@]}"
(cd "$root" && cmake --preset release && cmake --build --preset release) >&2

[[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]] || export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
(($# == 0)) || exec "$build/Tamiq" "$@"

# The sample has a folder of its own, so that trying it leaves the real settings alone.
mkdir -p "$build/sample"
cd "$build/sample"
cp --remove-destination "$build"/{Tamiq,Morkan.dll,Tamiq.rtf} .
"$build/tamiq_sample" sample.fl2
printf '[Connect]\r\nConnectType=4\r\n' >Tamiq.INI

report=(./Tamiq -fl2file "$PWD/sample.fl2" -fl2repday month -dt1 01.03.2024)
[[ ${QT_QPA_PLATFORM:-} == offscreen ]] || exec "${report[@]}"

# It prints the path of the PDF that it wrote; the PDF files of earlier runs stay.
"${report[@]}" -pdfautosave -autoexit
