# fuzz_avi: libFuzzer target that feeds arbitrary bytes to the AVI clip reader.
# The reader's sources are built into the target with the fuzzer's coverage and the sanitizers, so that the
# library linked into the game stays uninstrumented.
get_target_property(media_sources media SOURCES)
get_target_property(media_dir media SOURCE_DIR)
list(TRANSFORM media_sources PREPEND ${media_dir}/)
add_executable(fuzz_avi ${CMAKE_CURRENT_LIST_DIR}/avi_fuzz.cpp ${media_sources})
target_include_directories(fuzz_avi PRIVATE ${media_dir})
target_compile_features(fuzz_avi PRIVATE cxx_std_20)
target_compile_options(fuzz_avi PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
target_link_options(fuzz_avi PRIVATE -fsanitize=fuzzer,address,undefined)
set_target_properties(fuzz_avi PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
