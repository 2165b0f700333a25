# bench_board: Google Benchmark on the board library (offscreen): a fetch and its allocations, a turn through
# BoardGame, LoadTiles on the real strip, opening the clip, one overlay frame painted.
add_executable(bench_board board_bench.cpp)
target_link_libraries(bench_board PRIVATE board bench_main)
set_target_properties(bench_board PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench AUTOMOC OFF)
