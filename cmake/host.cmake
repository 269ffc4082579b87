# The host build: the same toolkit, shapes and demo sources against the
# simulated platform in tests/sim, for fast deterministic unit tests.
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

add_library(tw_sim STATIC tests/sim/win32.cpp tests/sim/gl.cpp)
target_include_directories(tw_sim PUBLIC tests/sim/include tests/sim)

add_library(tarnwick STATIC ${TW_TOOLKIT_SOURCES} ${TW_SHAPES_SOURCES})
target_include_directories(tarnwick PUBLIC toolkit shapes)
target_link_libraries(tarnwick PUBLIC tw_sim)
# In-tree tests read the backend's sub-record, so they see the choice too.
target_compile_definitions(tarnwick PUBLIC $<BUILD_INTERFACE:TW_BACKEND_WIN32>)

add_library(tw_demo STATIC ${TW_DEMO_SOURCES})
target_include_directories(tw_demo PUBLIC demo)
target_link_libraries(tw_demo PUBLIC tarnwick)

add_library(tarnwick_header_c OBJECT tests/header_c.c)
target_include_directories(tarnwick_header_c PRIVATE toolkit)

enable_testing()
include(GoogleTest)
file(GLOB TW_UNIT_TESTS CONFIGURE_DEPENDS tests/unit/*.cpp)
add_executable(tarnwick_tests ${TW_UNIT_TESTS})
target_include_directories(tarnwick_tests PRIVATE tests/unit)
target_link_libraries(tarnwick_tests PRIVATE tw_demo GTest::gtest GTest::gtest_main)
gtest_discover_tests(tarnwick_tests DISCOVERY_TIMEOUT 60)
include(${CMAKE_SOURCE_DIR}/tests/core/core.cmake)

include(${CMAKE_SOURCE_DIR}/bench/bench.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz.cmake OPTIONAL)
