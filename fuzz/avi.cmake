# fuzz_avi: libFuzzer target that feeds arbitrary bytes to the AVI clip reader, at the overlay's bounds (forms).
add_executable(fuzz_avi ${CMAKE_CURRENT_LIST_DIR}/avi_fuzz.cpp)
target_link_libraries(fuzz_avi PRIVATE media forms)
target_link_options(fuzz_avi PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_avi PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
