# The real program: the toolkit against the platform's own headers and
# libraries. Everything links statically so that the .exe imports nothing but
# system DLLs.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions> $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:MinSizeRel>:-s>)

add_library(tarnwick STATIC ${TW_TOOLKIT_SOURCES} ${TW_SHAPES_SOURCES})
target_include_directories(tarnwick PUBLIC toolkit shapes)
target_link_libraries(tarnwick PUBLIC opengl32 gdi32 winmm)
# In-tree tests read the backend's sub-record, so they see the choice too.
target_compile_definitions(tarnwick PUBLIC $<BUILD_INTERFACE:TW_BACKEND_WIN32>)

add_executable(tarnwick-demo demo/main.cpp ${TW_DEMO_SOURCES})
target_link_libraries(tarnwick-demo PRIVATE tarnwick)

# The public header must compile as C.
add_library(tarnwick_header_c OBJECT tests/header_c.c)
target_include_directories(tarnwick_header_c PRIVATE toolkit)

enable_testing()
include(${CMAKE_SOURCE_DIR}/tests/windows/tests.cmake)
include(${CMAKE_SOURCE_DIR}/bench/windows.cmake OPTIONAL)
if(EXISTS ${CMAKE_SOURCE_DIR}/examples/CMakeLists.txt)
  add_subdirectory(examples)
endif()
