# The end-to-end scripts against the native demo: the same tests/e2e/*.sh
# that the Windows build runs under Wine, with TW_BACKEND=X11, each twice:
# as e2e.NAME on a bare X server and as e2e-wm.NAME under openbox, which
# the script's session starts and ends (TW_WM); a NAME.wm.sh runs only so.
#
# A native program needs no Wine prefix, so each of the two kinds gets an X
# server of its own (wine-up --x-only, a tenth of a second) and the two
# kinds run side by side; within one kind the scripts take turns, since
# they share that server's pointer, keyboard focus and screen.
file(GLOB TW_E2E_TESTS CONFIGURE_DEPENDS ${TW_ROOT}/tests/e2e/*.sh)

set(tw_e2e_environment
  TW_BACKEND=X11 TW_DEMO=$<TARGET_FILE:tarnwick-demo> TW_SOURCE=${TW_ROOT} TW_BUILD=${CMAKE_BINARY_DIR})
# The build with both backends is not forced: with no compositor named and
# no runtime directory to find one in, twInit chooses X11 itself.
if(TW_BACKEND STREQUAL "LINUX")
  list(APPEND tw_e2e_environment TW_PLATFORM= WAYLAND_DISPLAY= XDG_RUNTIME_DIR=)
endif()
foreach(kind e2e e2e-wm)
  set(dir ${CMAKE_BINARY_DIR}/${kind}-x)
  add_test(NAME ${kind}.x.up COMMAND ${TW_ROOT}/tools/wine-up --x-only ${dir})
  set_tests_properties(${kind}.x.up PROPERTIES FIXTURES_SETUP ${kind}-x TIMEOUT 60)
  add_test(NAME ${kind}.x.down COMMAND ${TW_ROOT}/tools/wine-down ${dir})
  set_tests_properties(${kind}.x.down PROPERTIES FIXTURES_CLEANUP ${kind}-x)
endforeach()

foreach(script ${TW_E2E_TESTS})
  get_filename_component(name ${script} NAME_WE)
  if(NOT script MATCHES "\\.wm\\.sh$")
    add_test(NAME e2e.${name} COMMAND bash ${script})
    set_tests_properties(e2e.${name} PROPERTIES
      FIXTURES_REQUIRED e2e-x RESOURCE_LOCK e2e-x TIMEOUT 600
      ENVIRONMENT "${tw_e2e_environment};TW_WINE_DIR=${CMAKE_BINARY_DIR}/e2e-x")
  endif()
  add_test(NAME e2e-wm.${name} COMMAND bash ${script})
  set_tests_properties(e2e-wm.${name} PROPERTIES
    FIXTURES_REQUIRED e2e-wm-x RESOURCE_LOCK e2e-wm-x TIMEOUT 600
    ENVIRONMENT "${tw_e2e_environment};TW_WINE_DIR=${CMAKE_BINARY_DIR}/e2e-wm-x;TW_WM=openbox")
endforeach()
