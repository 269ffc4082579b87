# The Wayland protocols the toolkit and its tools speak beyond the core one,
# vendored under third_party (a fresh machine has no other copy), their C
# glue and headers generated at build time.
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
tw_wayland_protocol(pointer-constraints-unstable-v1 TW_WAYLAND_PROTOCOL_SOURCES)
tw_wayland_protocol(relative-pointer-unstable-v1 TW_WAYLAND_PROTOCOL_SOURCES)
