#!/usr/bin/env bash
# Installs what the program needs on Debian 12, builds it, and then either
# starts it (run) or runs every test (test): the normal build, then the same
# suite under AddressSanitizer and UBSan, and the logic libraries with clang.
set -euo pipefail
cd "$(dirname "$0")"

PACOTES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libzip-dev libssl-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev python3 python3-pyftpdlib
  poppler-utils clang-14 libclang-rt-14-dev libxml2-utils fonts-liberation2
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

# compila DIR [cmake options...]
compila() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
  cmake --build "$dir" --parallel "$(nproc)"
}

testa() {
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" --timeout 600
}

case "${1:-}" in
  run)
    instala
    compila build
    exec ./build/bin/Orvak_Mun_2020 "${@:2}"
    ;;
  test)
    instala
    compila build
    testa build
    # The logic libraries also build with clang, with the declaration reader's
    # fuzz target, which then runs for a bounded time on the golden file.
    CXX=clang++-14 cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DORVAK_BUILD_TESTS=OFF -DORVAK_BUILD_BENCH=OFF \
      -DORVAK_BUILD_FUZZ=ON
    cmake --build build-clang --target orvak_logica fuzz_leitor_declaracao --parallel "$(nproc)"
    rm -rf build-clang/fuzz/corpus && mkdir -p build-clang/fuzz/corpus
    cp tests/files/dados/*.xml build-clang/fuzz/corpus/
    ASAN_OPTIONS=detect_leaks=0 build-clang/fuzz/fuzz_leitor_declaracao -max_total_time=20 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 build-clang/fuzz/corpus
    # The whole suite again under the sanitizers.
    compila build-san -DORVAK_SANITIZE=ON -DORVAK_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
      LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      testa build-san
    ;;
  *)
    echo "uso: $0 run|test" >&2
    exit 2
    ;;
esac
