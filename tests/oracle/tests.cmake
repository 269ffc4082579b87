# The oracle: the native build's demo against this build's, shot for shot on
# the Wine fixture's X server. The native program is another preset's build
# (linux, which tools/test-all builds before this one), named by
# TW_NATIVE_DEMO; without it there is nothing to compare with, and no test.
set(TW_NATIVE_DEMO "" CACHE FILEPATH "tarnwick-demo of the native (linux preset) build, for the oracle")
if(TW_NATIVE_DEMO)
  add_test(NAME oracle.native COMMAND ${PROJECT_SOURCE_DIR}/tests/oracle/oracle.sh
    $<TARGET_FILE:tarnwick-demo> ${TW_NATIVE_DEMO})
  set_tests_properties(oracle.native PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600
    ENVIRONMENT "TW_WINE_DIR=${TW_WINE_DIR};TW_SOURCE=${PROJECT_SOURCE_DIR}")
endif()

# The same for examples/triangle, whose native build lies beside the native
# demo's, under examples/.
if(TW_NATIVE_DEMO)
  get_filename_component(tw_native_build ${TW_NATIVE_DEMO} DIRECTORY)
  add_test(NAME oracle.triangle COMMAND ${PROJECT_SOURCE_DIR}/tests/oracle/triangle.sh
    $<TARGET_FILE:tarnwick-triangle> ${tw_native_build}/examples/tarnwick-triangle)
  set_tests_properties(oracle.triangle PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300
    ENVIRONMENT "TW_WINE_DIR=${TW_WINE_DIR};TW_SOURCE=${PROJECT_SOURCE_DIR}")
endif()
