# fuzz_avi: libFuzzer target that feeds arbitrary bytes to the AVI clip reader.
add_executable(fuzz_avi ${CMAKE_CURRENT_LIST_DIR}/avi_fuzz.cpp)
target_link_libraries(fuzz_avi PRIVATE media)
target_compile_options(fuzz_avi PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
target_link_options(fuzz_avi PRIVATE -fsanitize=fuzzer,address,undefined)
set_target_properties(fuzz_avi PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
# The library itself gets the sanitizers and coverage too, so that the fuzzer sees inside the reader.
target_compile_options(media PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
