#!/usr/bin/env bash
# Installs what the project needs on a Debian machine (only the packages that are missing) and
# builds it. Running it again is harmless: it installs nothing new and rebuilds only what changed.
#
#   tools/setup.sh [release|asan|fuzz]...    (default: release)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev sqlite3
    libsodium-dev
    postgresql-15 libpq-dev
    libxlsxwriter-dev
    libcairo2-dev poppler-utils poppler-data
    python3
    qt6-base-dev qt6-translations-l10n
    xvfb xauth
    fonts-wqy-zenhei fonts-urw-base35
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
configs=("$@")
((${#configs[@]})) || configs=(release)
for config in "${configs[@]}"; do
    case "$config" in
    release) cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null ;;
    asan) cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVQ_SANITIZE=ON -DVQ_BENCH=OFF >/dev/null ;;
    fuzz) CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              -DVQ_FUZZ=ON -DVQ_BENCH=OFF >/dev/null ;;
    *) echo "unknown configuration: $config" >&2; exit 2 ;;
    esac
    if [[ $config == fuzz ]]; then
        # Only the fuzzers (and what they link) are wanted from the instrumented build.
        cmake --build build/fuzz -j "$jobs" --target vq_fuzzers
    else
        cmake --build "build/$config" -j "$jobs"
    fi
done
