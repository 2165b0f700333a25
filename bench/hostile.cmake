# bench_hostile: Google Benchmark on the worst inputs the game accepts and on those it refuses, beside the real
# strip and clip: JPEG scan bombs at and over the work bound, noise at the file bound, clips with a repeated
# index and huge empty frames. Built with the tests, whose fixtures and hostile-input generators it uses.
if(TARGET picture_fixtures AND TARGET hostile_inputs)
  add_executable(bench_hostile hostile_bench.cpp)
  target_link_libraries(bench_hostile PRIVATE board picture_fixtures hostile_inputs benchmark::benchmark)
  target_compile_definitions(bench_hostile PRIVATE PELLARIN_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
  set_target_properties(bench_hostile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench AUTOMOC OFF)
endif()
