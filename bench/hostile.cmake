# bench_hostile: Google Benchmark on the worst inputs the game accepts and on those it refuses, beside the real
# strip and clip: JPEG scan bombs at and over the work bound, noise at the file bound, clips with a repeated
# index and huge empty frames (the hostile inputs of test_support, the strips of picture_fixtures).
add_executable(bench_hostile hostile_bench.cpp)
target_link_libraries(bench_hostile PRIVATE board picture_fixtures bench_main)
set_target_properties(bench_hostile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench AUTOMOC OFF)
