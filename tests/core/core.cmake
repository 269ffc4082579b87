# The neutral core's tests, against the scripted backend beside them. They
# need no platform, so every build with GoogleTest runs them. Expects
# TW_CORE_SOURCES, TW_KEYMAP_SOURCES and an enabled test set with GoogleTest included.
get_filename_component(tw_core_root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
file(GLOB TW_CORE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(tarnwick_core_tests ${TW_CORE_SOURCES} ${TW_KEYMAP_SOURCES} ${TW_CORE_TESTS})
target_include_directories(tarnwick_core_tests PRIVATE ${tw_core_root}/toolkit ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(tarnwick_core_tests PRIVATE TW_BACKEND_HEADER="fake_platform.h")
target_link_libraries(tarnwick_core_tests PRIVATE GTest::gtest GTest::gtest_main)
gtest_discover_tests(tarnwick_core_tests DISCOVERY_TIMEOUT 60)
