# pellarin-data: renders the art sources in tools/art into the game's data files (graphics, pellarin.vid, art, icons).
# The libjpeg writer of a QImage, a library of its own for every tool that writes JPEG (this one and
# pellarin-picture); libjpeg's errors through jpeg/'s error manager.
add_library(jpeg_writer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/data/jpeg_writer.h ${CMAKE_CURRENT_LIST_DIR}/data/jpeg_writer.cpp)
target_include_directories(jpeg_writer PUBLIC ${CMAKE_CURRENT_LIST_DIR}/data)
target_link_libraries(jpeg_writer PUBLIC Qt6::Gui PRIVATE jpeg)
set_target_properties(jpeg_writer PROPERTIES AUTOMOC OFF)

# Everything but the command line, as a library the tests can link.
set(data_tool_dir ${CMAKE_CURRENT_LIST_DIR}/data)
add_library(pellarin_data_art STATIC
  ${data_tool_dir}/art_set.h ${data_tool_dir}/art_set.cpp
  ${data_tool_dir}/clip.cpp
  ${data_tool_dir}/image_io.h ${data_tool_dir}/image_io.cpp
  ${data_tool_dir}/pixel_font.h ${data_tool_dir}/pixel_font.cpp
  ${data_tool_dir}/quantize.h ${data_tool_dir}/quantize.cpp
  ${data_tool_dir}/readme.h ${data_tool_dir}/readme.cpp
  ${data_tool_dir}/sheet.h ${data_tool_dir}/sheet.cpp
  ${data_tool_dir}/strip.cpp
  ${data_tool_dir}/svg_render.h ${data_tool_dir}/svg_render.cpp)
target_include_directories(pellarin_data_art PUBLIC ${data_tool_dir})
# glyphs for DisabledLook, the one home of the greyed glyph look; ui for the windows' texts the read-me shares and
# the brown; Qt's images and its SVG renderer, not its widgets.
target_link_libraries(pellarin_data_art PUBLIC game media ui jpeg_writer glyphs Qt6::Gui Qt6::Svg)
set_target_properties(pellarin_data_art PROPERTIES AUTOMOC OFF)

add_executable(pellarin-data ${CMAKE_CURRENT_SOURCE_DIR}/data/main.cpp)
target_link_libraries(pellarin-data PRIVATE pellarin_data_art)
target_compile_definitions(pellarin-data PRIVATE PELLARIN_ART_DIR="${CMAKE_CURRENT_SOURCE_DIR}/art"
                                                  PELLARIN_LICENSE_FILE="${PROJECT_SOURCE_DIR}/LICENSE")
set_target_properties(pellarin-data PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# `cmake --build <dir> --target regenerate-data` rewrites the committed data files from the art sources.
add_custom_target(regenerate-data
  COMMAND pellarin-data --art ${CMAKE_CURRENT_SOURCE_DIR}/art --out ${PROJECT_SOURCE_DIR}/data
          --sheet ${PROJECT_SOURCE_DIR}/docs/artwork.png
  DEPENDS pellarin-data
  COMMENT "Rendering tools/art into data/ and docs/artwork.png"
  VERBATIM)
