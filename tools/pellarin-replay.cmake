# pellarin-replay: plays a list of cell numbers through the game core and prints the board.
add_library(replay STATIC ${CMAKE_CURRENT_LIST_DIR}/replay/text_game.cpp)
target_include_directories(replay PUBLIC ${CMAKE_CURRENT_LIST_DIR}/replay)
target_link_libraries(replay PUBLIC game)
set_target_properties(replay PROPERTIES AUTOMOC OFF)

add_executable(pellarin-replay ${CMAKE_CURRENT_LIST_DIR}/replay/main.cpp)
target_link_libraries(pellarin-replay PRIVATE replay)
set_target_properties(pellarin-replay PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
