# The host build: the same toolkit, shapes and demo sources against the
# simulated platform in tests/sim, for fast deterministic unit tests.
add_library(tw_sim STATIC tests/sim/win32.cpp tests/sim/gl.cpp tests/sim/raw_input.cpp)
target_include_directories(tw_sim PUBLIC tests/sim/include tests/sim)

set(TW_PLATFORM_LIBS tw_sim)
include(cmake/library.cmake)
tw_backend(WIN32)

if(NOT TW_BUILD_TESTS)
  return()
endif()

find_package(GTest REQUIRED)
find_package(benchmark QUIET)

add_library(tw_demo STATIC ${TW_DEMO_SOURCES})
target_link_libraries(tw_demo PUBLIC tarnwick tw_internals)

tw_header_check()

include(GoogleTest)
file(GLOB TW_UNIT_TESTS CONFIGURE_DEPENDS tests/unit/*.cpp)
add_executable(tarnwick_tests ${TW_UNIT_TESTS})
target_include_directories(tarnwick_tests PRIVATE tests/unit)
target_link_libraries(tarnwick_tests PRIVATE tw_demo GTest::gtest GTest::gtest_main)
gtest_discover_tests(tarnwick_tests DISCOVERY_TIMEOUT 60)
include(${CMAKE_SOURCE_DIR}/tests/core/core.cmake)

# The window files reach WGL, GLX and EGL only through their context layers.
add_test(NAME layers.context_calls COMMAND sh ${PROJECT_SOURCE_DIR}/tests/layers/context_calls.sh
  ${PROJECT_SOURCE_DIR}/toolkit)

include(${PROJECT_SOURCE_DIR}/bench/bench.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/tests/fuzz/fuzz.cmake OPTIONAL)
