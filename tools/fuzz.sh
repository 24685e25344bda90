#!/bin/bash
# Builds the libFuzzer targets (clang, AddressSanitizer) and runs them: one
# over the config.txt and keyconfig.txt readers and the command-line parser,
# one over the two Ogg Vorbis sound-file loaders.
#   bash tools/fuzz.sh                     a short fixed run of each (tools/test.sh runs this)
#   bash tools/fuzz.sh long [s] [target]   a long run (default one hour) of one target, "config"
#                                          (the default) or "sound"; corpus kept in build-fuzz/corpus
#                                          and build-fuzz/corpus-sound
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=build-fuzz
mkdir -p "$OUT/corpus" "$OUT/corpus-sound"
SOURCES="tests/fuzz/ConfigFuzzer.cpp
  Zolkit/ApplicationOptions.cpp Zolkit/CmdLineParams.cpp Zolkit/Option.cpp Zolkit/OptionStore.cpp Zolkit/KeyManager.cpp
  Zolkit/SDL2.0Backend/SDL2_0KeyManager.cpp
  Zolkit/helper/UTF8File.cpp Zolkit/helper/FilePath.cpp Zolkit/helper/DebugLog.cpp
  Zolkit/helper/Utf8Conversion.cpp Zolkit/helper/Platform.cpp"
# The decoders are Debian's libraries, as the game links them; the files the
# target makes come from the test support's encoder.
SOUND_SOURCES="tests/fuzz/SoundLoaderFuzzer.cpp tests/support/OggFileWriter.cpp
  Zolkit/sound/VorbisfileLoader.cpp Zolkit/sound/stb_vorbis/StbVorbisLoader.cpp
  Zolkit/helper/UTF8File.cpp Zolkit/helper/FilePath.cpp Zolkit/helper/DebugLog.cpp
  Zolkit/helper/Utf8Conversion.cpp Zolkit/helper/Platform.cpp"
FLAGS="-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"
# shellcheck disable=SC2086
clang++ $FLAGS -I. $(pkg-config --cflags sdl2) $SOURCES -o "$OUT/config_fuzzer"
# shellcheck disable=SC2086
clang++ $FLAGS -I. -Itests $SOUND_SOURCES -o "$OUT/sound_loader_fuzzer" \
  $(pkg-config --cflags --libs vorbisfile vorbisenc vorbis ogg stb)
# Debian's stb_vorbis loses a codebook's temporary buffer when a damaged
# setup header makes the open fail (the unit tests under ASan still catch
# a decoder the loader forgets to close), and asks malloc for absurd sizes
# that glibc refuses, which stb_vorbis handles.
SOUND_ENV=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1"
  "LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/sound-lsan.supp:print_suppressions=0")
if [ "${1:-}" = "long" ]; then
  if [ "${3:-config}" = "sound" ]; then
    exec "${SOUND_ENV[@]}" "$OUT/sound_loader_fuzzer" -max_len=16384 -timeout=30 -max_total_time="${2:-3600}" "$OUT/corpus-sound"
  fi
  exec "$OUT/config_fuzzer" -max_len=8192 -max_total_time="${2:-3600}" "$OUT/corpus"
fi
# A fixed seed and number of runs keep the test run short and repeatable.
"$OUT/config_fuzzer" -seed=1 -runs=20000 -max_len=4096 >"$OUT/short-run.log" 2>&1 || {
  cat "$OUT/short-run.log"
  exit 1
}
tail -n 1 "$OUT/short-run.log"
"${SOUND_ENV[@]}" "$OUT/sound_loader_fuzzer" -seed=1 -runs=1000 -max_len=4096 -timeout=20 >"$OUT/short-run-sound.log" 2>&1 || {
  cat "$OUT/short-run-sound.log"
  exit 1
}
tail -n 1 "$OUT/short-run-sound.log"
