# The real program: the toolkit against the platform's own headers and
# libraries. Every program links statically so that the .exe imports nothing
# but system DLLs.
set(TW_PLATFORM_LIBS opengl32 gdi32 winmm user32 hid)
if(NOT MSVC)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions> $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
  add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:MinSizeRel>:-s>)
endif()

include(cmake/library.cmake)
tw_real_platform(WIN32)

if(NOT TW_BUILD_TESTS)
  return()
endif()

tw_header_check()

include(${PROJECT_SOURCE_DIR}/tests/e2e/probe/probe.cmake)
include(${PROJECT_SOURCE_DIR}/tests/windows/tests.cmake)
include(${PROJECT_SOURCE_DIR}/tests/consumer/tests.cmake)
include(${PROJECT_SOURCE_DIR}/tests/streams/tests.cmake)
include(${PROJECT_SOURCE_DIR}/tests/oracle/tests.cmake)
include(${PROJECT_SOURCE_DIR}/bench/windows.cmake OPTIONAL)

# Each Wine fixture owns an X server and a prefix (wine, and wine-vd for
# Wine's virtual desktop): the tests of one never run beside each other,
# as they share the screen, the pointer and the keyboard, while the tests of
# the two may (the windows test preset runs two at a time).
get_property(tw_all_tests DIRECTORY PROPERTY TESTS)
foreach(test ${tw_all_tests})
  get_test_property(${test} FIXTURES_REQUIRED required)
  get_test_property(${test} FIXTURES_SETUP setup)
  get_test_property(${test} FIXTURES_CLEANUP cleanup)
  foreach(fixture wine wine-vd)
    if(fixture IN_LIST required OR setup STREQUAL fixture OR cleanup STREQUAL fixture)
      set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK x-${fixture})
    endif()
  endforeach()
endforeach()
