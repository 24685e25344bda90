# The game's pictures: SVG sources in art/, rendered at build time by
# rsvg-convert to PNGs of their exact pixel sizes, re-encoded as 8-bit RGBA by
# tools/embed_png and compiled in as byte arrays (declared in
# src/images/EmbeddedPngs.h). No rendered PNG is kept in the repository.
#
# Text in the pictures uses the game's typeface only: rsvg-convert runs with a
# fontconfig file that sees nothing but the folder the typeface is installed
# into (cmake/fonts.cmake), so the result never depends on the fonts of the
# machine that builds it.

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "images: rsvg-convert (Debian package librsvg2-bin) is needed to render art/")
endif()

add_executable(kelvara_embed_png ${CMAKE_SOURCE_DIR}/tools/embed_png.cpp)
target_link_libraries(kelvara_embed_png PRIVATE PkgConfig::STB)

set(KELVARA_ART_DIR "${CMAKE_BINARY_DIR}/art")
set(KELVARA_ART_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
set(KELVARA_ART_FONT_FILE "${KELVARA_ART_FONT_DIR}/LeagueGothic-Regular.ttf")
file(MAKE_DIRECTORY "${KELVARA_ART_DIR}" "${CMAKE_BINARY_DIR}/generated/images")
file(CONFIGURE OUTPUT "${KELVARA_ART_DIR}/fonts.conf" CONTENT
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">
<!-- Written by cmake/images.cmake: only the game's typeface is visible. -->
<fontconfig>
  <dir>@KELVARA_ART_FONT_DIR@</dir>
  <cachedir>@KELVARA_ART_DIR@/fontconfig-cache</cachedir>
</fontconfig>
")

# name width height
set(KELVARA_IMAGES
  Controls 682 323
  KelvaraBallTitleShot 410 582
  KelvaraCollectTitleShot 410 540
  KelvaraFightTitleShot 410 579
  KelvaraRaceTitleShot 410 601
  KelvaraScrambleTitleShot 410 540
  KelvaraSumoTitleShot 410 574
  KelvaraSwarmTitleShot 410 560
  MetaSeriesTitle 404 320
  MetaSeriesTitleShot 410 560
  MetaSolarTitleShot 410 557
  MainAtlas 2048 1024
  SolarSystemAtlas 512 1024
  SunRingsAtlas 1024 2048
  TitleAtlas 1024 1024)

set(KELVARA_IMAGE_OUTPUTS "")
list(LENGTH KELVARA_IMAGES imageFields)
math(EXPR lastImage "${imageFields} / 3 - 1")
foreach(i RANGE ${lastImage})
  math(EXPR nameAt "${i} * 3")
  math(EXPR widthAt "${i} * 3 + 1")
  math(EXPR heightAt "${i} * 3 + 2")
  list(GET KELVARA_IMAGES ${nameAt} name)
  list(GET KELVARA_IMAGES ${widthAt} width)
  list(GET KELVARA_IMAGES ${heightAt} height)
  set(svg "${CMAKE_SOURCE_DIR}/art/${name}.svg")
  set(rendered "${KELVARA_ART_DIR}/${name}.rendered.png")
  set(png "${KELVARA_ART_DIR}/${name}.png")
  set(cpp "${CMAKE_BINARY_DIR}/generated/images/${name}Png.cpp")
  add_custom_command(
    OUTPUT "${cpp}" "${png}"
    COMMAND ${CMAKE_COMMAND} -E env "FONTCONFIG_FILE=${KELVARA_ART_DIR}/fonts.conf"
            "${RSVG_CONVERT}" --width=${width} --height=${height} --format=png
            --output=${rendered} ${svg}
    COMMAND kelvara_embed_png ${rendered} ${width} ${height} kelvaraPng${name} ${png} ${cpp}
    DEPENDS "${svg}" kelvara_embed_png "${KELVARA_ART_FONT_FILE}" "${KELVARA_ART_DIR}/fonts.conf"
    COMMENT "Rendering art/${name}.svg at ${width}x${height}"
    VERBATIM)
  list(APPEND KELVARA_IMAGE_OUTPUTS "${cpp}")
endforeach()

add_custom_target(kelvara_images DEPENDS ${KELVARA_IMAGE_OUTPUTS})
if(TARGET kelvara_font)
  add_dependencies(kelvara_images kelvara_font)
endif()
list(APPEND KELVARA_GENERATED_SOURCES ${KELVARA_IMAGE_OUTPUTS})
list(APPEND KELVARA_GENERATED_TARGETS kelvara_images)
