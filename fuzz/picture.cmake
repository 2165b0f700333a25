# fuzz_picture: libFuzzer target feeding arbitrary bytes to pellarin-picture's photo reader at the tool's own limits.
add_executable(fuzz_picture ${CMAKE_CURRENT_LIST_DIR}/picture_fuzz.cpp)
target_link_libraries(fuzz_picture PRIVATE picture_tool)
target_link_options(fuzz_picture PRIVATE -fsanitize=fuzzer)
set_target_properties(fuzz_picture PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
