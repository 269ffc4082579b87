# The X11-only Linux build (the linux-asan preset's; the linux preset builds
# both Linux backends, linux_both.cmake): the neutral core with the X11/GLX
# backend, the shapes and the demo against the distribution's Xlib and GL,
# installed like the Windows build; and the backend's tests on real X
# servers.
set(TW_ROOT ${PROJECT_SOURCE_DIR})

set(TW_TOOLKIT_SOURCES ${TW_CORE_SOURCES} ${TW_X11_SOURCES} ${TW_KEYMAP_SOURCES} ${TW_POSIX_SOURCES})
# Plain library names, so that the package files and tarnwick.pc name them
# as a user's own link line would (libGL is the distribution's dispatcher;
# libXi is XInput2, for a captured pointer's raw motion).
set(TW_PLATFORM_LIBS GL X11 Xi)

include(cmake/library.cmake)
tw_real_platform(X11)

if(NOT TW_BUILD_TESTS)
  return()
endif()

find_package(X11 REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)

tw_header_check()

find_package(GTest REQUIRED)
include(GoogleTest)
include(${TW_ROOT}/tests/core/core.cmake)

# The X11 backend's own tests, each on a private X server.
include(${TW_ROOT}/tests/x11/tests.cmake)

# Sends a window the window manager's close, for the end-to-end scripts.
add_executable(x11-close ${TW_ROOT}/tools/x11-close/x11_close.cpp)
target_link_libraries(x11-close PRIVATE X11::X11)
include(${TW_ROOT}/tests/e2e/probe/probe.cmake)
include(${TW_ROOT}/tests/e2e/native.cmake)

include(${TW_ROOT}/bench/linux.cmake OPTIONAL)
