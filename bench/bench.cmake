# Benchmarks of the shape generators. The shapes are compiled again against a
# GL that does nothing (bench/null_gl.cpp) instead of the recording
# simulation, so that the figures are the generators' own cost; the
# simulation's headers still provide the GL declarations.
if(benchmark_FOUND)
  add_executable(tarnwick_bench bench/shapes_bench.cpp bench/null_gl.cpp ${TW_SHAPES_SOURCES})
  target_include_directories(tarnwick_bench PRIVATE tests/sim/include toolkit shapes)
  target_link_libraries(tarnwick_bench PRIVATE benchmark::benchmark)
endif()

# The demo's whole frame (demo_display, torus spinning) into the same GL that
# does nothing, with the real toolkit over the simulated window system;
# prints microseconds per frame and the teapot's share. Built only on
# request (bench/run builds it): it is a figure, not a test.
add_executable(tarnwick_frame_bench EXCLUDE_FROM_ALL
  ${CMAKE_SOURCE_DIR}/bench/frame_bench.cpp ${CMAKE_SOURCE_DIR}/bench/frame_sink.cpp
  ${CMAKE_SOURCE_DIR}/bench/null_gl.cpp ${CMAKE_SOURCE_DIR}/tests/sim/win32.cpp
  ${CMAKE_SOURCE_DIR}/tests/sim/raw_input.cpp
  ${TW_TOOLKIT_SOURCES} ${TW_SHAPES_SOURCES} ${TW_DEMO_SOURCES})
target_include_directories(tarnwick_frame_bench PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/sim/include ${CMAKE_SOURCE_DIR}/tests/sim ${CMAKE_SOURCE_DIR}/toolkit
  ${CMAKE_SOURCE_DIR}/shapes ${CMAKE_SOURCE_DIR}/demo)
target_compile_definitions(tarnwick_frame_bench PRIVATE TW_BACKEND_WIN32)
