#!/bin/bash
# Builds the libFuzzer target over the config.txt and keyconfig.txt readers
# and the command-line parser (clang, AddressSanitizer) and runs it.
#   bash tools/fuzz.sh            a short fixed run (tools/test.sh runs this)
#   bash tools/fuzz.sh long [s]   a long run (default one hour), corpus kept in build-fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=build-fuzz
mkdir -p "$OUT/corpus"
SOURCES="tests/fuzz/ConfigFuzzer.cpp
  Zolkit/ApplicationOptions.cpp Zolkit/CmdLineParams.cpp Zolkit/Option.cpp Zolkit/OptionStore.cpp Zolkit/KeyManager.cpp
  Zolkit/SDL2.0Backend/SDL2_0KeyManager.cpp
  Zolkit/helper/UTF8File.cpp Zolkit/helper/FilePath.cpp Zolkit/helper/DebugLog.cpp
  Zolkit/helper/Utf8Conversion.cpp Zolkit/helper/Platform.cpp"
# shellcheck disable=SC2086
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. $(pkg-config --cflags sdl2) $SOURCES -o "$OUT/config_fuzzer"
if [ "${1:-}" = "long" ]; then
  exec "$OUT/config_fuzzer" -max_len=8192 -max_total_time="${2:-3600}" "$OUT/corpus"
fi
# A fixed seed and number of runs keep the test run short and repeatable.
"$OUT/config_fuzzer" -seed=1 -runs=20000 -max_len=4096 >"$OUT/short-run.log" 2>&1 || {
  cat "$OUT/short-run.log"
  exit 1
}
tail -n 1 "$OUT/short-run.log"
