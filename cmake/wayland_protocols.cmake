# The Wayland protocols the toolkit and its tools speak beyond the core one,
# their C glue and headers generated at build time. The standard ones come
# from Debian's wayland-protocols package (tools/setup installs it); the
# compositor-specific ones the test tools need, which no package carries,
# are vendored under third_party.
find_program(TW_WAYLAND_SCANNER wayland-scanner REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_get_variable(TW_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
if(NOT TW_WAYLAND_PROTOCOLS_DIR)
  message(FATAL_ERROR "The Wayland build needs the wayland-protocols package (tools/setup installs it)")
endif()
set(tw_protocol_dir ${TW_ROOT}/third_party/wayland-protocols)
set(tw_protocol_out ${PROJECT_BINARY_DIR}/wayland-protocols)
set(tw_xdg_shell_xml ${TW_WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml)
file(MAKE_DIRECTORY ${tw_protocol_out})
# tw_wayland_protocol(XML VAR): the protocol file XML (NAME.xml) to
# NAME-client-protocol.h and NAME-protocol.c, the source appended to VAR.
function(tw_wayland_protocol xml var)
  get_filename_component(name ${xml} NAME_WE)
  set(header ${tw_protocol_out}/${name}-client-protocol.h)
  set(code ${tw_protocol_out}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header}
    COMMAND ${TW_WAYLAND_SCANNER} client-header ${xml} ${header} DEPENDS ${xml} VERBATIM)
  add_custom_command(OUTPUT ${code}
    COMMAND ${TW_WAYLAND_SCANNER} private-code ${xml} ${code} DEPENDS ${xml} VERBATIM)
  set(${var} ${${var}} ${header} ${code} PARENT_SCOPE)
endfunction()

set(TW_WAYLAND_PROTOCOL_SOURCES)
tw_wayland_protocol(${tw_xdg_shell_xml} TW_WAYLAND_PROTOCOL_SOURCES)
foreach(protocol xdg-decoration pointer-constraints relative-pointer)
  tw_wayland_protocol(${TW_WAYLAND_PROTOCOLS_DIR}/unstable/${protocol}/${protocol}-unstable-v1.xml
    TW_WAYLAND_PROTOCOL_SOURCES)
endforeach()
