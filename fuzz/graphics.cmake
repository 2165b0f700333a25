# fuzz_graphics: libFuzzer target feeding arbitrary bytes through the strip's path: JPEG header and decode,
# the image list, and tile fetches.
add_executable(fuzz_graphics ${CMAKE_CURRENT_LIST_DIR}/graphics_fuzz.cpp)
target_link_libraries(fuzz_graphics PRIVATE board forms)
target_link_options(fuzz_graphics PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_graphics PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
