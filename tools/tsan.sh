#!/bin/bash
# Builds the music engine with ThreadSanitizer into build-tsan/ and runs the
# two-thread test: an audio thread renders while the main thread makes every
# game call. A reported race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-tsan
SOURCES=(src/synth/*.cpp Zolkit/sound/DelayEffect.cpp Zolkit/sound/ScaleTable.cpp Zolkit/Random.cpp
         Zolkit/helper/CriticalSection.cpp Zolkit/helper/DebugLog.cpp Zolkit/helper/UTF8File.cpp
         Zolkit/helper/FilePath.cpp Zolkit/helper/Utf8Conversion.cpp Zolkit/helper/Platform.cpp
         Zolkit/SDL2.0Backend/SDL2_0CriticalSection.cpp tests/tsan/MusicThreadsMain.cpp)
# shellcheck disable=SC2046
g++ -std=c++17 -O1 -g -fsanitize=thread -ffp-contract=off -fno-fast-math -I. \
    "${SOURCES[@]}" -o build-tsan/music_threads $(pkg-config --cflags --libs sdl2) -pthread
echo "== ThreadSanitizer: music engine threads"
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" build-tsan/music_threads
