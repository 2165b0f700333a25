# hostile_inputs: the generators of hostile strips and clips, shared by the tests, the benchmarks and the corpus
# generator; included from tests/ and bench/, defined once.
if(NOT TARGET hostile_inputs)
  add_library(hostile_inputs STATIC ${CMAKE_CURRENT_LIST_DIR}/hostile_inputs.cpp)
  target_include_directories(hostile_inputs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(hostile_inputs PUBLIC media)
  set_target_properties(hostile_inputs PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endif()
if(NOT TARGET hostile_corpus)
  add_executable(hostile_corpus ${CMAKE_CURRENT_LIST_DIR}/hostile_corpus.cpp)
  target_link_libraries(hostile_corpus PRIVATE hostile_inputs)
  set_target_properties(hostile_corpus PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endif()
