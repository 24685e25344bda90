# The game's typeface (League Gothic Regular, SIL Open Font License) is not
# kept in the repository: the build fetches one pinned release from the npm
# registry, checks the font file's hash and installs it into build/fonts/,
# beside the executable, with the licence text next to it.
#
# This file serves twice: included by the top CMakeLists it declares the build
# step; run with `cmake -P` by that step it does the fetching.

set(KELVARA_FONT_PACKAGE "@expo-google-fonts/league-gothic@0.4.2")
set(KELVARA_FONT_MEMBER "400Regular/LeagueGothic_400Regular.ttf")
set(KELVARA_FONT_SHA256 "d28a425c063a599d56fb6605770d6e17bf0e8829a804dde9347ecb9756a03b2c")
set(KELVARA_FONT_TARBALL "expo-google-fonts-league-gothic-0.4.2.tgz")

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: FONT_WORK_DIR (download cache) and FONT_OUT_DIR are passed in.
  file(MAKE_DIRECTORY "${FONT_WORK_DIR}")
  set(tarball "${FONT_WORK_DIR}/${KELVARA_FONT_TARBALL}")
  set(unpacked "${FONT_WORK_DIR}/package")

  # A tarball from an earlier build is reused as long as its font still
  # matches; otherwise it is fetched again.
  if(EXISTS "${unpacked}/${KELVARA_FONT_MEMBER}")
    file(SHA256 "${unpacked}/${KELVARA_FONT_MEMBER}" cachedHash)
    if(NOT cachedHash STREQUAL KELVARA_FONT_SHA256)
      file(REMOVE_RECURSE "${unpacked}" "${tarball}")
    endif()
  endif()

  if(NOT EXISTS "${unpacked}/${KELVARA_FONT_MEMBER}")
    if(NOT EXISTS "${tarball}")
      find_program(NPM_EXECUTABLE npm)
      if(NOT NPM_EXECUTABLE)
        message(FATAL_ERROR "fonts: npm is needed to fetch the typeface "
          "${KELVARA_FONT_PACKAGE}; install it (tools/setup.sh does).")
      endif()
      message(STATUS "fonts: fetching ${KELVARA_FONT_PACKAGE} from the npm registry")
      execute_process(
        COMMAND "${NPM_EXECUTABLE}" pack "${KELVARA_FONT_PACKAGE}" --silent
        WORKING_DIRECTORY "${FONT_WORK_DIR}"
        RESULT_VARIABLE npmResult
        OUTPUT_VARIABLE npmOutput
        ERROR_VARIABLE npmError)
      if(NOT npmResult EQUAL 0 OR NOT EXISTS "${tarball}")
        file(REMOVE "${tarball}")
        message(FATAL_ERROR "fonts: `npm pack ${KELVARA_FONT_PACKAGE}` failed "
          "(${npmResult}): ${npmError}${npmOutput}")
      endif()
    endif()
    file(REMOVE_RECURSE "${unpacked}")
    file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${FONT_WORK_DIR}")
    if(NOT EXISTS "${unpacked}/${KELVARA_FONT_MEMBER}")
      file(REMOVE "${tarball}")
      message(FATAL_ERROR "fonts: ${KELVARA_FONT_TARBALL} holds no ${KELVARA_FONT_MEMBER}")
    endif()
  endif()

  file(SHA256 "${unpacked}/${KELVARA_FONT_MEMBER}" fontHash)
  if(NOT fontHash STREQUAL KELVARA_FONT_SHA256)
    file(REMOVE_RECURSE "${unpacked}" "${tarball}")
    message(FATAL_ERROR "fonts: sha256 mismatch for ${KELVARA_FONT_MEMBER} of "
      "${KELVARA_FONT_PACKAGE}:\n  expected ${KELVARA_FONT_SHA256}\n  got      ${fontHash}\n"
      "The download was discarded; the build stops rather than use a different typeface.")
  endif()

  file(MAKE_DIRECTORY "${FONT_OUT_DIR}")
  file(COPY_FILE "${unpacked}/${KELVARA_FONT_MEMBER}" "${FONT_OUT_DIR}/LeagueGothic-Regular.ttf")
  file(COPY_FILE "${unpacked}/LICENSE_FONT" "${FONT_OUT_DIR}/LICENSE_FONT")
  return()
endif()

# Configure mode: the build step and where tests find its result.
set(KELVARA_FONT_DIR "${CMAKE_BINARY_DIR}/fonts" CACHE INTERNAL "Folder of the installed typeface")
set(KELVARA_FONT_FILE "${KELVARA_FONT_DIR}/LeagueGothic-Regular.ttf")

add_custom_command(
  OUTPUT "${KELVARA_FONT_FILE}" "${KELVARA_FONT_DIR}/LICENSE_FONT"
  COMMAND "${CMAKE_COMMAND}"
          "-DFONT_WORK_DIR=${CMAKE_BINARY_DIR}/font-download"
          "-DFONT_OUT_DIR=${KELVARA_FONT_DIR}"
          -P "${CMAKE_CURRENT_LIST_FILE}"
  DEPENDS "${CMAKE_CURRENT_LIST_FILE}"
  COMMENT "Fetching and checking the typeface ${KELVARA_FONT_PACKAGE}"
  VERBATIM)
add_custom_target(kelvara_font ALL DEPENDS "${KELVARA_FONT_FILE}" "${KELVARA_FONT_DIR}/LICENSE_FONT")
list(APPEND KELVARA_GENERATED_TARGETS kelvara_font)

# The test programs live in build/tests: a "fonts" link beside them lets the
# drawers find the typeface there the way the game finds it beside itself.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
file(CREATE_LINK "${KELVARA_FONT_DIR}" "${CMAKE_BINARY_DIR}/tests/fonts" SYMBOLIC)

# Tests find the built typeface through this header.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/generated")
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/generated/KelvaraFontPaths.h" CONTENT
"#pragma once
// Written by cmake/fonts.cmake: where the build installed the typeface.
#define KELVARA_BUILD_FONT_DIR \"@KELVARA_FONT_DIR@\"
#define KELVARA_BUILD_FONT_FILE \"@KELVARA_FONT_FILE@\"
")
