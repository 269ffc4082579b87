# The native Wayland build: the neutral core with the Wayland backend and the
# EGL layer, the shapes and the demo against the distribution's libraries,
# installed like the other builds; and its tests on a private headless
# compositor.
set(TW_ROOT ${PROJECT_SOURCE_DIR})

include(cmake/wayland_protocols.cmake)

set(TW_TOOLKIT_SOURCES ${TW_CORE_SOURCES} ${TW_WAYLAND_SOURCES} ${TW_KEYMAP_SOURCES} ${TW_POSIX_SOURCES}
  ${TW_WAYLAND_PROTOCOL_SOURCES})
# Plain library names, so that the package files and tarnwick.pc name them
# as a user's own link line would: libOpenGL is the distribution's GL
# dispatcher without GLX, libEGL its EGL one.
set(TW_PLATFORM_LIBS OpenGL EGL wayland-client wayland-egl xkbcommon)

include(cmake/library.cmake)
tw_real_platform(WAYLAND)
target_include_directories(tarnwick PRIVATE ${tw_protocol_out})

if(NOT TW_BUILD_TESTS)
  return()
endif()

tw_header_check()

find_package(GTest REQUIRED)
include(GoogleTest)
include(${TW_ROOT}/tests/core/core.cmake)

include(${TW_ROOT}/tests/wayland/tests.cmake)

include(${TW_ROOT}/bench/wayland.cmake OPTIONAL)
