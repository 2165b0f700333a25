# bench_app: Google Benchmark on the real windows (offscreen): a turn, a whole tour, LoadTilesAndStart, the clip, an overlay frame.
add_executable(bench_app app_main.cpp app_turns.cpp app_loading.cpp)
target_link_libraries(bench_app PRIVATE app bench_main JPEG::JPEG)
set_target_properties(bench_app PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench AUTOMOC OFF)
