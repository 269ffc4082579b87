# The native Linux build: the neutral core with the X11/GLX backend, the
# shapes and the demo against the distribution's Xlib and GL; and the core's
# own tests against a scripted backend.
if(NOT DEFINED TW_ROOT)
  set(TW_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
endif()

find_package(X11 REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)

set(TW_CORE_SOURCES
  ${TW_ROOT}/toolkit/init.cpp
  ${TW_ROOT}/toolkit/loop.cpp
  ${TW_ROOT}/toolkit/query.cpp
  ${TW_ROOT}/toolkit/fatal.cpp
  ${TW_ROOT}/toolkit/events.cpp)
set(TW_X11_SOURCES
  ${TW_ROOT}/toolkit/x11_init.cpp
  ${TW_ROOT}/toolkit/x11_window.cpp
  ${TW_ROOT}/toolkit/x11_input.cpp
  ${TW_ROOT}/toolkit/x11_placement.cpp
  ${TW_ROOT}/toolkit/glx_context.cpp)

add_library(tarnwick STATIC ${TW_CORE_SOURCES} ${TW_X11_SOURCES} ${TW_SHAPES_SOURCES})
target_include_directories(tarnwick PUBLIC ${TW_ROOT}/toolkit ${TW_ROOT}/shapes)
target_compile_definitions(tarnwick PRIVATE TW_BACKEND_X11)
target_link_libraries(tarnwick PUBLIC OpenGL::OpenGL OpenGL::GLX X11::X11)

add_executable(tarnwick-demo ${TW_ROOT}/demo/main.cpp ${TW_DEMO_SOURCES})
target_link_libraries(tarnwick-demo PRIVATE tarnwick)

add_library(tarnwick_header_c OBJECT ${TW_ROOT}/tests/header_c.c)
target_include_directories(tarnwick_header_c PRIVATE ${TW_ROOT}/toolkit)

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
include(${TW_ROOT}/tests/core/core.cmake)

# Sends a window the window manager's close, for the end-to-end scripts.
add_executable(x11-close ${TW_ROOT}/tools/x11-close/x11_close.cpp)
target_link_libraries(x11-close PRIVATE X11::X11)
include(${TW_ROOT}/tests/e2e/native.cmake)

include(${TW_ROOT}/bench/linux.cmake OPTIONAL)
