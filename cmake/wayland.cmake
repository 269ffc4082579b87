# The native Wayland build: the neutral core with the Wayland backend and the
# EGL layer, the shapes and the demo against the distribution's libraries,
# installed like the other builds; and its tests on a private headless
# compositor.
set(TW_ROOT ${PROJECT_SOURCE_DIR})

# The protocols beyond the core one are vendored under third_party (a
# fresh machine has no other copy), and their C glue and headers generated
# at build time.
find_program(TW_WAYLAND_SCANNER wayland-scanner REQUIRED)
set(tw_protocol_dir ${TW_ROOT}/third_party/wayland-protocols)
set(tw_protocol_out ${PROJECT_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${tw_protocol_out})
# tw_wayland_protocol(NAME VAR): NAME.xml to NAME-client-protocol.h and
# NAME-protocol.c, the source appended to VAR.
function(tw_wayland_protocol name var)
  set(xml ${tw_protocol_dir}/${name}.xml)
  set(header ${tw_protocol_out}/${name}-client-protocol.h)
  set(code ${tw_protocol_out}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header}
    COMMAND ${TW_WAYLAND_SCANNER} client-header ${xml} ${header} DEPENDS ${xml} VERBATIM)
  add_custom_command(OUTPUT ${code}
    COMMAND ${TW_WAYLAND_SCANNER} private-code ${xml} ${code} DEPENDS ${xml} VERBATIM)
  set(${var} ${${var}} ${header} ${code} PARENT_SCOPE)
endfunction()

set(TW_WAYLAND_PROTOCOL_SOURCES)
tw_wayland_protocol(xdg-shell TW_WAYLAND_PROTOCOL_SOURCES)
tw_wayland_protocol(xdg-decoration-unstable-v1 TW_WAYLAND_PROTOCOL_SOURCES)

set(TW_WAYLAND_SOURCES
  toolkit/wl_init.cpp
  toolkit/wl_window.cpp
  toolkit/wl_input.cpp
  toolkit/wl_placement.cpp
  toolkit/egl_context.cpp
  toolkit/keysyms.cpp
  toolkit/posix_process.cpp
  ${TW_WAYLAND_PROTOCOL_SOURCES})
set(TW_TOOLKIT_SOURCES ${TW_CORE_SOURCES} ${TW_WAYLAND_SOURCES})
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
