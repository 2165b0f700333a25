# pellarin-data: renders the art sources in tools/art into the game's data files (graphics, pellarin.vid, art, icons).
if(NOT TARGET media)
  message(STATUS "pellarin-data: the media library is not there yet; the data tool is left out")
  return()
endif()

# Everything but the command line, as a library the tests can link.
file(GLOB pellarin_data_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/data/*.h)
list(FILTER pellarin_data_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(pellarin_data_art STATIC ${pellarin_data_sources})
target_include_directories(pellarin_data_art PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/data)
target_link_libraries(pellarin_data_art PUBLIC game media Qt6::Gui Qt6::Svg PRIVATE JPEG::JPEG)
set_target_properties(pellarin_data_art PROPERTIES AUTOMOC OFF)

add_executable(pellarin-data ${CMAKE_CURRENT_SOURCE_DIR}/data/main.cpp)
target_link_libraries(pellarin-data PRIVATE pellarin_data_art)
target_compile_definitions(pellarin-data PRIVATE PELLARIN_ART_DIR="${CMAKE_CURRENT_SOURCE_DIR}/art")
set_target_properties(pellarin-data PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# `cmake --build <dir> --target regenerate-data` rewrites the committed data files from the art sources.
add_custom_target(regenerate-data
  COMMAND pellarin-data --art ${CMAKE_CURRENT_SOURCE_DIR}/art --out ${PROJECT_SOURCE_DIR}/data
          --sheet ${PROJECT_SOURCE_DIR}/docs/artwork.png
  DEPENDS pellarin-data
  COMMENT "Rendering tools/art into data/ and docs/artwork.png"
  VERBATIM)
