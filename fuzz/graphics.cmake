# fuzz_graphics: libFuzzer target feeding arbitrary bytes through the strip's path: JPEG header and decode,
# the image list, and tile fetches. The sources involved are built into the target with the fuzzer's
# coverage and the sanitizers, so the libraries linked into the game stay uninstrumented.
set(graphics_fuzz_sources
  ${CMAKE_SOURCE_DIR}/forms/bitmap.cpp
  ${CMAKE_SOURCE_DIR}/forms/jpeg_image.cpp
  ${CMAKE_SOURCE_DIR}/forms/image_list.cpp
  ${CMAKE_SOURCE_DIR}/board/tile_set.cpp)
add_executable(fuzz_graphics ${CMAKE_CURRENT_LIST_DIR}/graphics_fuzz.cpp ${graphics_fuzz_sources})
target_include_directories(fuzz_graphics PRIVATE ${CMAKE_SOURCE_DIR}/forms ${CMAKE_SOURCE_DIR}/board)
target_link_libraries(fuzz_graphics PRIVATE Qt6::Gui JPEG::JPEG)
target_compile_features(fuzz_graphics PRIVATE cxx_std_20)
target_compile_options(fuzz_graphics PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
target_link_options(fuzz_graphics PRIVATE -fsanitize=fuzzer,address,undefined)
set_target_properties(fuzz_graphics PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                                               RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
