# pellarin-picture: turns a player's own photo into a "graphics" strip behind the game's two faces.
# It links jpeg_writer from pellarin-data.cmake, included before it.
include(GNUInstallDirs)

add_library(picture_tool STATIC
  ${CMAKE_CURRENT_LIST_DIR}/picture/exif.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture/jpeg_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture/options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture/photo_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture/png_chunks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture/picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture/player_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture/player_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture/run.cpp)
target_include_directories(picture_tool PUBLIC ${CMAKE_CURRENT_LIST_DIR}/picture)
# jpeg for libjpeg's error manager and the work bound, media for the JPEG and photo limits, the photo's check, the
# non-blocking file read and the clip's size bound; Qt's images, not its widgets.
target_link_libraries(picture_tool PUBLIC game jpeg_writer jpeg media Qt6::Gui PRIVATE ZLIB::ZLIB)
target_compile_definitions(picture_tool PRIVATE PELLARIN_VERSION="${PROJECT_VERSION}")
set_target_properties(picture_tool PROPERTIES AUTOMOC OFF)

add_executable(pellarin-picture ${CMAKE_CURRENT_LIST_DIR}/picture/main.cpp)
target_link_libraries(pellarin-picture PRIVATE picture_tool)
# Installed in the games folder beside the command pellarin (PELLARIN_GAMES_DIR, relative to the prefix).
file(RELATIVE_PATH pellarin_data_from_bindir ${CMAKE_INSTALL_PREFIX}/${PELLARIN_GAMES_DIR} ${CMAKE_INSTALL_FULL_DATADIR}/pellarin)
target_compile_definitions(pellarin-picture PRIVATE
  PELLARIN_INSTALLED_DATA="${CMAKE_INSTALL_FULL_DATADIR}/pellarin"
  PELLARIN_DATA_FROM_BINDIR="${pellarin_data_from_bindir}")
set_target_properties(pellarin-picture PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# Run from the build folder, the tool takes the game's files from the source's data/ (through this link beside
# it) rather than from an install that may not exist; an installed tool has no such link and uses its own.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/pellarin-source-data SYMBOLIC)
