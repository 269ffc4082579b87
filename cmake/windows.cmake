# The real program: the toolkit against the platform's own headers and
# libraries. Every program links statically so that the .exe imports nothing
# but system DLLs.
set(TW_PLATFORM_LIBS opengl32 gdi32 winmm user32 hid)
if(NOT MSVC)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions> $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
  add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:MinSizeRel>:-s>)
endif()

include(cmake/library.cmake)
tw_backend(WIN32)
include(cmake/install.cmake)

if(PROJECT_IS_TOP_LEVEL OR TW_BUILD_TESTS)
  add_executable(tarnwick-demo demo/main.cpp ${TW_DEMO_SOURCES})
  target_include_directories(tarnwick-demo PRIVATE shapes)
  target_link_libraries(tarnwick-demo PRIVATE tarnwick)
endif()

if(NOT TW_BUILD_TESTS)
  return()
endif()

# The public header must compile as C, from the library's include path alone.
add_library(tarnwick_header_c OBJECT tests/header_c.c)
target_link_libraries(tarnwick_header_c PRIVATE tarnwick)

include(${PROJECT_SOURCE_DIR}/tests/windows/tests.cmake)
include(${PROJECT_SOURCE_DIR}/tests/consumer/tests.cmake)
include(${PROJECT_SOURCE_DIR}/tests/streams/tests.cmake)
include(${PROJECT_SOURCE_DIR}/tests/oracle/tests.cmake)
include(${PROJECT_SOURCE_DIR}/bench/windows.cmake OPTIONAL)
