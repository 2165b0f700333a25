# bench_picture: Google Benchmark on pellarin-picture's photo reader: ordinary photos, the costliest accepted file,
# the attack's refused files (written by picture_fixtures).
add_executable(bench_picture picture_bench.cpp)
target_link_libraries(bench_picture PRIVATE picture_tool picture_fixtures bench_main)
set_target_properties(bench_picture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench AUTOMOC OFF)
