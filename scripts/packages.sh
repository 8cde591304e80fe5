# The Debian 12 packages that the scripts need. Sourced by them.

build_packages=(
    g++ cmake ninja-build pkgconf ccache mold
    qt6-base-dev qt6-serialport-dev qt6-charts-dev qt6-pdf-dev qt6-qpa-plugins qt6-translations-l10n
    libqt6opengl6-dev libgl-dev
    fonts-liberation ca-certificates libcurl4-openssl-dev libusb-1.0-0-dev libxcb1-dev nettle-dev
)
test_packages=(
    clang-format libgtest-dev libgmock-dev libbenchmark-dev openssl poppler-utils xvfb
    python3-pymodbus python3-serial python3-serial-asyncio python3-pyftpdlib python3-xlrd
)

install_missing() {
    local package missing=() as_root=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    ((EUID == 0)) || as_root=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}
