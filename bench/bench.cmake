# Benchmarks of the shape generators. The shapes are compiled again against a
# GL that does nothing (bench/null_gl.cpp) instead of the recording
# simulation, so that the figures are the generators' own cost; the
# simulation's headers still provide the GL declarations.
if(benchmark_FOUND)
  add_executable(tarnwick_bench bench/shapes_bench.cpp bench/null_gl.cpp ${TW_SHAPES_SOURCES})
  target_include_directories(tarnwick_bench PRIVATE tests/sim/include toolkit shapes)
  target_link_libraries(tarnwick_bench PRIVATE benchmark::benchmark)
endif()
