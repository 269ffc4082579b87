# The main-loop fuzz target (tests/fuzz/loop_fuzz.cpp). With TW_FUZZ (clang,
# the "fuzz" preset, tests/fuzz/run) it is a libFuzzer program; in every
# other host build the same target is linked with a replay driver and runs
# over the committed seeds as an ordinary test.
option(TW_FUZZ "Build the libFuzzer target (needs clang)" OFF)
if(TW_FUZZ)
  add_executable(tarnwick_loop_fuzz ${CMAKE_SOURCE_DIR}/tests/fuzz/loop_fuzz.cpp)
  target_link_libraries(tarnwick_loop_fuzz PRIVATE tw_demo)
  target_link_options(tarnwick_loop_fuzz PRIVATE -fsanitize=fuzzer)
else()
  add_executable(tarnwick_loop_replay
    ${CMAKE_SOURCE_DIR}/tests/fuzz/loop_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz/replay.cpp)
  target_link_libraries(tarnwick_loop_replay PRIVATE tw_demo)
  add_test(NAME fuzz.seeds COMMAND tarnwick_loop_replay ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds)
endif()
