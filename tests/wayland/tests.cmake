# The Wayland backend's tests on a private headless sway (tools/wayland-up):
# the same end-to-end scripts as the other builds (TW_BACKEND=WAYLAND), with
# keys and the pointer through the compositor's virtual-input protocols
# (tools/wl-input) and screenshots through grim. In the Wayland build the
# scripts' runs are e2e.NAME; in the build with both backends, beside the
# X server's e2e.NAME, they are e2e-wl.NAME, and twInit chooses Wayland
# unforced (the session names the compositor and no X display), while the
# backend's own cases below are forced onto it.
include(${TW_ROOT}/tests/wayland/tools.cmake)

file(GLOB TW_E2E_TESTS CONFIGURE_DEPENDS ${TW_ROOT}/tests/e2e/*.sh)
set(dir ${CMAKE_BINARY_DIR}/e2e-wl)
add_test(NAME e2e.wl.up COMMAND ${TW_ROOT}/tools/wayland-up ${dir})
set_tests_properties(e2e.wl.up PROPERTIES FIXTURES_SETUP e2e-wl TIMEOUT 60)
add_test(NAME e2e.wl.down COMMAND ${TW_ROOT}/tools/wayland-down ${dir})
set_tests_properties(e2e.wl.down PROPERTIES FIXTURES_CLEANUP e2e-wl)
set(tw_e2e_environment
  TW_BACKEND=WAYLAND TW_DEMO=$<TARGET_FILE:tarnwick-demo> TW_SOURCE=${TW_ROOT} TW_BUILD=${CMAKE_BINARY_DIR}
  TW_WINE_DIR=${dir})
set(tw_wl_e2e e2e)
if(TW_BACKEND STREQUAL "LINUX")
  set(tw_wl_e2e e2e-wl)
  list(APPEND tw_e2e_environment TW_PLATFORM=)
endif()
# The compositor is itself the window manager: scripts that need another
# (NAME.wm.sh) have no run here. Two scripts play X's own input: keytable
# presses raw keycodes through XTest under setxkbmap's layouts, and
# window_events takes the focus with a second X window; the Wayland cases
# below (wayland.keys, wayland.layout, wayland.focus, wayland.pointer,
# wayland.close) play the same events through the compositor. control reads
# the title and the place back from the X window and moves it, which
# Wayland gives a client no way to do; wayland.control checks what the
# Wayland backend does instead.
set(tw_x_only_scripts keytable window_events control)
foreach(script ${TW_E2E_TESTS})
  get_filename_component(name ${script} NAME_WE)
  if(name IN_LIST tw_x_only_scripts)
    continue()
  endif()
  if(NOT script MATCHES "\\.wm\\.sh$")
    add_test(NAME ${tw_wl_e2e}.${name} COMMAND bash ${script})
    set_tests_properties(${tw_wl_e2e}.${name} PROPERTIES
      FIXTURES_REQUIRED e2e-wl RESOURCE_LOCK e2e-wl TIMEOUT 600 ENVIRONMENT "${tw_e2e_environment}")
  endif()
endforeach()

# The oracle: the X11 backend's demo on an Xvfb of its own against the
# Wayland backend's on the compositor, shot for shot, and the same for the
# first frames of the examples with a picture of their own. In the build
# with both backends that is this build's one demo on each; a Wayland build
# compares with the X11 build named by TW_X11_DEMO (a linux-asan or X11
# build's), and without one there is nothing to compare with, and no test.
set(TW_X11_DEMO "" CACHE FILEPATH "tarnwick-demo of an X11 build, for the Wayland build's oracle")
set(tw_x11_demo ${TW_X11_DEMO})
set(tw_x11_examples)
if(TW_BACKEND STREQUAL "LINUX")
  set(tw_x11_demo $<TARGET_FILE:tarnwick-demo>)
  set(tw_x11_examples ${CMAKE_BINARY_DIR}/examples)
elseif(TW_X11_DEMO)
  get_filename_component(tw_x11_build ${TW_X11_DEMO} DIRECTORY)
  set(tw_x11_examples ${tw_x11_build}/examples)
endif()
if(tw_x11_examples)
  set(xdir ${CMAKE_BINARY_DIR}/oracle-x)
  add_test(NAME oracle.x.up COMMAND ${TW_ROOT}/tools/wine-up --x-only ${xdir})
  set_tests_properties(oracle.x.up PROPERTIES FIXTURES_SETUP oracle-x TIMEOUT 60)
  add_test(NAME oracle.x.down COMMAND ${TW_ROOT}/tools/wine-down ${xdir})
  set_tests_properties(oracle.x.down PROPERTIES FIXTURES_CLEANUP oracle-x)
  add_test(NAME oracle.x11 COMMAND ${TW_ROOT}/tests/oracle/wayland.sh ${tw_x11_demo} $<TARGET_FILE:tarnwick-demo>)
  set_tests_properties(oracle.x11 PROPERTIES
    FIXTURES_REQUIRED "oracle-x;e2e-wl" RESOURCE_LOCK e2e-wl TIMEOUT 600
    ENVIRONMENT "TW_X_DIR=${xdir};TW_WL_DIR=${dir};TW_SOURCE=${TW_ROOT};TW_BUILD=${CMAKE_BINARY_DIR}")
  foreach(example triangle modern-teapot)
    string(REPLACE "-" "_" name ${example})
    add_test(NAME oracle.x11.${name} COMMAND ${TW_ROOT}/tests/oracle/wayland_example.sh ${name}
      ${tw_x11_examples}/tarnwick-${example} $<TARGET_FILE:tarnwick-${example}>)
    set_tests_properties(oracle.x11.${name} PROPERTIES
      FIXTURES_REQUIRED "oracle-x;e2e-wl" RESOURCE_LOCK e2e-wl TIMEOUT 300
      ENVIRONMENT "TW_X_DIR=${xdir};TW_WL_DIR=${dir};TW_SOURCE=${TW_ROOT}")
  endforeach()
endif()

# The backend's own cases on the same compositor, one run each.
add_executable(wayland_session_test ${TW_ROOT}/tests/wayland/session_test.cpp)
target_link_libraries(wayland_session_test PRIVATE tarnwick tw_internals)
foreach(case keys layout repeat focus pointer close no-close placement control capture rules cursor scale)
  add_test(NAME wayland.${case} COMMAND ${TW_ROOT}/tests/wayland/in-session $<TARGET_FILE:wayland_session_test> ${case})
  set_tests_properties(wayland.${case} PROPERTIES
    FIXTURES_REQUIRED e2e-wl RESOURCE_LOCK e2e-wl TIMEOUT 60
    ENVIRONMENT "TW_WL_INPUT=$<TARGET_FILE:wl-input>;TW_WL_SESSION=${dir};TW_PLATFORM=wayland")
endforeach()

# The program without a compositor, at rest, and when its compositor goes.
add_test(NAME wayland.life COMMAND bash ${TW_ROOT}/tests/wayland/life.sh $<TARGET_FILE:tarnwick-demo>)
set_tests_properties(wayland.life PROPERTIES TIMEOUT 120 ENVIRONMENT "TW_SOURCE=${TW_ROOT};TW_PLATFORM=wayland")

# Display modes and the framebuffer each gets: what the GLX layer gets for
# the same mode on the same Mesa (tests/x11 on Xvfb), channel for channel.
# name, mode, then red green blue alpha depth stencil samples sRGB.
set(tw_formats
  "double 2 8 8 8 0 0 0 0 0"
  "depth 18 8 8 8 0 32 0 0 0"
  "alpha 26 8 8 8 8 32 0 0 0"
  "stencil 50 8 8 8 0 24 8 0 0"
  "multisample 274 8 8 8 0 32 0 4 0"
  "srgb 530 8 8 8 0 32 0 0 1"
  "multisample-srgb 786 8 8 8 0 32 0 4 1")
foreach(row ${tw_formats})
  separate_arguments(fields UNIX_COMMAND "${row}")
  list(POP_FRONT fields name)
  add_test(NAME wayland.format.${name}
    COMMAND ${TW_ROOT}/tests/wayland/in-session $<TARGET_FILE:wayland_session_test> format ${fields})
  set_tests_properties(wayland.format.${name} PROPERTIES
    FIXTURES_REQUIRED e2e-wl RESOURCE_LOCK e2e-wl TIMEOUT 60 ENVIRONMENT "TW_WL_SESSION=${dir};TW_PLATFORM=wayland")
endforeach()

# Modes EGL cannot give (colour index, stereo) end as GLX ends them on Mesa.
foreach(row "index 3" "stereo 66")
  separate_arguments(fields UNIX_COMMAND "${row}")
  list(GET fields 0 name)
  list(GET fields 1 mode)
  add_test(NAME wayland.format.${name}
    COMMAND ${TW_ROOT}/tests/wayland/in-session $<TARGET_FILE:wayland_session_test> format ${mode} 0 0 0 0 0 0 0 0)
  set_tests_properties(wayland.format.${name} PROPERTIES
    FIXTURES_REQUIRED e2e-wl RESOURCE_LOCK e2e-wl TIMEOUT 60 ENVIRONMENT "TW_WL_SESSION=${dir};TW_PLATFORM=wayland"
    PASS_REGULAR_EXPRESSION "^Failed to find suitable pixel format\n$")
endforeach()

# GL contexts asked for, and what each reports: the same as GLX's on the
# same Mesa. name, major, minor, flags asked (TW_CONTEXT_*), then the major,
# minor, profile and flags reported.
set(tw_contexts
  "core 3 3 16 4 5 16 0"
  "core-forward-debug 3 3 19 4 5 16 3"
  "core-no-error 3 3 24 4 5 16 8"
  "compat 3 3 32 4 5 32 0"
  "es 3 0 64 3 2 64 0")
foreach(row ${tw_contexts})
  separate_arguments(fields UNIX_COMMAND "${row}")
  list(POP_FRONT fields name)
  add_test(NAME wayland.context.${name}
    COMMAND ${TW_ROOT}/tests/wayland/in-session $<TARGET_FILE:wayland_session_test> context ${fields})
  set_tests_properties(wayland.context.${name} PROPERTIES
    FIXTURES_REQUIRED e2e-wl RESOURCE_LOCK e2e-wl TIMEOUT 60 ENVIRONMENT "TW_WL_SESSION=${dir};TW_PLATFORM=wayland")
endforeach()
# A version Mesa does not have ends as under GLX.
add_test(NAME wayland.context.refused
  COMMAND ${TW_ROOT}/tests/wayland/in-session $<TARGET_FILE:wayland_session_test> context 4 6 16 0 0 0 0)
set_tests_properties(wayland.context.refused PROPERTIES
  FIXTURES_REQUIRED e2e-wl RESOURCE_LOCK e2e-wl TIMEOUT 60 ENVIRONMENT "TW_WL_SESSION=${dir};TW_PLATFORM=wayland"
  PASS_REGULAR_EXPRESSION "^Failed to create the requested GL context\n$")

# A compositor of the tests' own that sends what sway never does (huge,
# negative and empty sizes, a storm of configures, a close, a connection
# closed mid-run), and the toolkit program it is played against.
set(tw_rogue_header ${tw_protocol_out}/xdg-shell-server-protocol.h)
add_custom_command(OUTPUT ${tw_rogue_header}
  COMMAND ${TW_WAYLAND_SCANNER} server-header ${tw_xdg_shell_xml} ${tw_rogue_header}
  DEPENDS ${tw_xdg_shell_xml} VERBATIM)
add_executable(wl-rogue ${TW_ROOT}/tests/wayland/rogue/rogue.cpp ${tw_rogue_header}
  ${tw_protocol_out}/xdg-shell-protocol.c)
target_include_directories(wl-rogue PRIVATE ${tw_protocol_out})
target_link_libraries(wl-rogue PRIVATE wayland-server)
add_executable(wl_rogue_client ${TW_ROOT}/tests/wayland/rogue/rogue_client.cpp)
target_link_libraries(wl_rogue_client PRIVATE tarnwick)
foreach(case keep huge huge-asked no-output wide-outputs storm demo-storm drop demo-drop)
  add_test(NAME wayland.rogue.${case} COMMAND bash ${TW_ROOT}/tests/wayland/rogue.sh
    $<TARGET_FILE:wl-rogue> $<TARGET_FILE:wl_rogue_client> $<TARGET_FILE:tarnwick-demo> ${case})
  set_tests_properties(wayland.rogue.${case} PROPERTIES TIMEOUT 120 ENVIRONMENT TW_PLATFORM=wayland)
endforeach()
