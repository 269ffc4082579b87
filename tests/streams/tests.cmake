# The shapes' GL streams compared bit for bit: the shapes as the library
# builds them (at TW_SHAPES_OPT) against the same sources at the build
# type's own optimisation, and, in a build that names another compiler's
# program as TW_STREAM_REFERENCE, against that compiler's.
add_executable(shape_stream ${PROJECT_SOURCE_DIR}/tests/streams/shape_stream.cpp $<TARGET_OBJECTS:tarnwick_shapes>)
target_include_directories(shape_stream PRIVATE ${PROJECT_BINARY_DIR}/include)

add_library(tarnwick_shapes_plain OBJECT ${TW_SHAPES_SOURCES})
target_include_directories(tarnwick_shapes_plain PRIVATE ${PROJECT_BINARY_DIR}/include)
add_executable(shape_stream_plain ${PROJECT_SOURCE_DIR}/tests/streams/shape_stream.cpp $<TARGET_OBJECTS:tarnwick_shapes_plain>)
target_include_directories(shape_stream_plain PRIVATE ${PROJECT_BINARY_DIR}/include)

add_test(NAME streams.optimisation COMMAND ${PROJECT_SOURCE_DIR}/tests/streams/compare ${TW_WINE_DIR}
  $<TARGET_FILE:shape_stream> $<TARGET_FILE:shape_stream_plain>)
set_tests_properties(streams.optimisation PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 120)

set(TW_STREAM_REFERENCE "" CACHE FILEPATH "shape_stream.exe of another compiler's build, to compare with")
if(TW_STREAM_REFERENCE)
  add_test(NAME streams.compilers COMMAND ${PROJECT_SOURCE_DIR}/tests/streams/compare ${TW_WINE_DIR}
    ${TW_STREAM_REFERENCE} $<TARGET_FILE:shape_stream>)
  set_tests_properties(streams.compilers PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 120)
endif()
