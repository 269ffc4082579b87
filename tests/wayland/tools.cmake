# The test tools for a Wayland session: wl-input, keys and the pointer
# through the compositor's virtual-input protocols. Included once by each
# file that needs it.
if(TARGET wl-input)
  return()
endif()
set(TW_PROTOCOL_TOOL_SOURCES)
tw_wayland_protocol(${tw_protocol_dir}/virtual-keyboard-unstable-v1.xml TW_PROTOCOL_TOOL_SOURCES)
tw_wayland_protocol(${tw_protocol_dir}/wlr-virtual-pointer-unstable-v1.xml TW_PROTOCOL_TOOL_SOURCES)
add_executable(wl-input ${TW_ROOT}/tools/wl-input/wl_input.cpp ${TW_PROTOCOL_TOOL_SOURCES})
target_include_directories(wl-input PRIVATE ${tw_protocol_out})
target_link_libraries(wl-input PRIVATE wayland-client xkbcommon)
