# One Linux build with both window systems (the linux preset's): the neutral
# core, the X11/GLX and the Wayland/EGL backends, and linux_platform.cpp,
# which chooses one in twInit and passes the core's platform operations to
# it through a table.
#
# Each backend's files define the core's operation names themselves, as
# their single-backend builds need. Here each file's definitions get its
# backend's prefix (tw_platform_init becomes tw_x11_platform_init or
# tw_wl_platform_init, tw_client_size tw_x11_platform_client_size...), so
# the two sets can be linked side by side under the table; the X11 files
# keep the process services, the same POSIX calls for both.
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

set(tw_operations platform_init platform_open_window platform_wait_event platform_poll_event
  platform_swap_buffers platform_get_proc platform_swap_interval platform_fullscreen
  platform_resize_window platform_content_scale platform_refresh_rate platform_pointer platform_cursor
  platform_set_title platform_show platform_move_window platform_size_rules)
set(tw_queries client_size screen_size window_pos)
foreach(backend x11 wl)
  set(renames)
  foreach(op ${tw_operations})
    list(APPEND renames tw_${op}=tw_${backend}_${op})
  endforeach()
  foreach(query ${tw_queries})
    list(APPEND renames tw_${query}=tw_${backend}_platform_${query})
  endforeach()
  set(tw_${backend}_renames ${renames})
endforeach()
set_source_files_properties(${TW_X11_SOURCES} PROPERTIES COMPILE_DEFINITIONS "${tw_x11_renames}")
set_source_files_properties(${TW_WAYLAND_SOURCES} PROPERTIES COMPILE_DEFINITIONS "${tw_wl_renames}")

set(TW_TOOLKIT_SOURCES ${TW_CORE_SOURCES} ${TW_X11_SOURCES} ${TW_WAYLAND_SOURCES} ${TW_KEYMAP_SOURCES}
  ${TW_WAYLAND_PROTOCOL_SOURCES} toolkit/linux_platform.cpp)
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
add_test(NAME keysym_table.current COMMAND sh -c
  "'${TW_ROOT}/tools/keysym-table/make' | diff -u '${TW_ROOT}/toolkit/keysym_ucs.inc' -")

include(${TW_ROOT}/tests/e2e/probe/probe.cmake)
include(${TW_ROOT}/tests/wayland/select.cmake)
include(${TW_ROOT}/tests/e2e/native.cmake)
include(${TW_ROOT}/tests/wayland/tests.cmake)

include(${TW_ROOT}/bench/linux.cmake OPTIONAL)
