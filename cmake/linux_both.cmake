# One Linux build with both window systems (the linux preset's): the neutral
# core, the X11/GLX and the Wayland/EGL backends, the POSIX process services
# they share, and linux_platform.cpp, which chooses one in twInit; the
# core's calls go through the chosen backend's table (toolkit/platform.h).
# The backends' files are the single-backend builds' own, unchanged: each
# names its operations with its own prefix.
#
# Both libraries are linked (not loaded with dlopen): the protocol glue of
# the Wayland side is bound to libwayland-client's functions and interface
# objects, which dlopen could only serve by redirecting every one of them,
# and on Debian and its kin every machine with Mesa's EGL (libegl-mesa0)
# already has libwayland-client0 as well as libX11 (through libx11-xcb1).
# A program for a machine that lacks one of them links the single-backend
# build of the other.
set(TW_ROOT ${PROJECT_SOURCE_DIR})
include(cmake/wayland_protocols.cmake)

set(TW_TOOLKIT_SOURCES ${TW_CORE_SOURCES} ${TW_X11_SOURCES} ${TW_WAYLAND_SOURCES} ${TW_KEYMAP_SOURCES}
  ${TW_POSIX_SOURCES} ${TW_WAYLAND_PROTOCOL_SOURCES} toolkit/linux_platform.cpp)
# libGL serves GL calls for GLX and EGL contexts alike (both dispatch
# through libglvnd), so libOpenGL is not needed beside it; libXi is the X11
# side's XInput2, for a captured pointer's raw motion.
set(TW_PLATFORM_LIBS GL X11 Xi EGL wayland-client wayland-egl xkbcommon)

include(cmake/library.cmake)
tw_real_platform(LINUX)
target_include_directories(tarnwick PRIVATE ${tw_protocol_out})

if(NOT TW_BUILD_TESTS)
  return()
endif()

# The tests of both single-backend builds, each backend's on its own kind
# of server: the X11 programs forced onto private X servers
# (tests/x11/session), the end-to-end scripts on an X server with no
# compositor offered and on a private sway, where twInit chooses unforced;
# the Wayland backend's own cases; the choice itself; and the oracle
# between the two backends of this one program.
find_package(X11 REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)

tw_header_check()
find_package(GTest REQUIRED)
include(GoogleTest)
include(${TW_ROOT}/tests/core/core.cmake)

include(${TW_ROOT}/tests/x11/tests.cmake)

include(${TW_ROOT}/tests/e2e/probe/probe.cmake)
include(${TW_ROOT}/tests/wayland/select.cmake)
include(${TW_ROOT}/tests/e2e/native.cmake)
include(${TW_ROOT}/tests/wayland/tests.cmake)

include(${TW_ROOT}/bench/linux.cmake OPTIONAL)
