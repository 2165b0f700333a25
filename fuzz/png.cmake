# fuzz_png: libFuzzer target feeding arbitrary bytes as a PNG to pellarin-picture's chunk walk and PNG reading at
# the tool's own limits, every chunk's CRC made right first so that mutations reach the decoder.
add_executable(fuzz_png ${CMAKE_CURRENT_LIST_DIR}/png_fuzz.cpp)
target_link_libraries(fuzz_png PRIVATE picture_tool ZLIB::ZLIB)
target_link_options(fuzz_png PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_png PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
