#!/usr/bin/env bash
# Installs what the program needs on Debian 12, builds it, and then either
# starts it (run) or runs every test (test).
set -euo pipefail
cd "$(dirname "$0")"

PACOTES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libzip-dev libssl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev python3 python3-pyftpdlib
  poppler-utils qt6-translations-l10n
)

instala() {
  local faltam=()
  for p in "${PACOTES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
  done
  [ ${#faltam[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltam[@]}" </dev/null
}

compila() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build --parallel "$(nproc)"
}

case "${1:-}" in
  run)
    instala
    compila
    exec ./build/bin/Orvak_Mun_2020 "${@:2}"
    ;;
  test)
    instala
    compila
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
    ;;
  *)
    echo "uso: $0 run|test" >&2
    exit 2
    ;;
esac
