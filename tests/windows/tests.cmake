# Tests on the real platform: Windows programs and end-to-end scripts, all run
# under one Wine prefix on one private X server that the first test brings up
# and the last takes down (a fresh prefix costs seconds, so it is shared);
# the runs in Wine's virtual desktop (at the end) have a second pair.
set(TW_WINE_DIR ${CMAKE_BINARY_DIR}/wine)

add_test(NAME wine.up COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-up ${TW_WINE_DIR})
set_tests_properties(wine.up PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
add_test(NAME wine.down COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-down ${TW_WINE_DIR})
set_tests_properties(wine.down PROPERTIES FIXTURES_CLEANUP wine)

# Each tests/windows/*_test.cpp is one program that drives the toolkit on the
# real platform and exits 0 when every check held.
file(GLOB TW_WINDOWS_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*_test.cpp)
foreach(source ${TW_WINDOWS_TESTS})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/windows)
  target_link_libraries(${name} PRIVATE tarnwick tw_internals)
  add_test(NAME real.${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-test ${TW_WINE_DIR} $<TARGET_FILE:${name}>)
  set_tests_properties(real.${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300)
endforeach()
# The maximised round trip under openbox (tests/windows/under-openbox) is a
# race with the manager that the toolkit narrows but does not close on a
# loaded machine (FINDINGS.md section u): it is run by hand, many times, and
# is no test here.

# Each tests/e2e/*.sh runs the whole program under Wine with real input and
# judges it by screenshots and exit status, twice: as e2e.NAME on the bare X
# server and as e2e-wm.NAME under openbox, which the script's session starts
# and ends (TW_WM). A NAME.wm.sh needs the window manager and runs only so.
file(GLOB TW_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.sh)
set(tw_e2e_environment
  TW_WINE_DIR=${TW_WINE_DIR} TW_DEMO=$<TARGET_FILE:tarnwick-demo> TW_SOURCE=${CMAKE_SOURCE_DIR} TW_BUILD=${CMAKE_BINARY_DIR})
foreach(script ${TW_E2E_TESTS})
  get_filename_component(name ${script} NAME_WE)
  if(NOT script MATCHES "\\.wm\\.sh$")
    add_test(NAME e2e.${name} COMMAND bash ${script})
    set_tests_properties(e2e.${name} PROPERTIES
      FIXTURES_REQUIRED wine TIMEOUT 600 ENVIRONMENT "${tw_e2e_environment}")
  endif()
  add_test(NAME e2e-wm.${name} COMMAND bash ${script})
  set_tests_properties(e2e-wm.${name} PROPERTIES
    FIXTURES_REQUIRED wine TIMEOUT 600 ENVIRONMENT "${tw_e2e_environment};TW_WM=openbox")
endforeach()

# A helper for the end-to-end scripts: posts WM_CLOSE to a window by class and
# title, as its close button would.
add_executable(post_close ${CMAKE_SOURCE_DIR}/tools/post-close/post_close.cpp)

# window_input.sh: the new window events under real X input, run like the
# end-to-end scripts (e2e.NAME bare, e2e-wm.NAME under openbox), with a second
# toolkit window that prints key positions and repeats.
add_executable(key_printer ${CMAKE_SOURCE_DIR}/tests/windows/key_printer.cpp)
target_link_libraries(key_printer PRIVATE tarnwick tw_internals)
foreach(kind e2e e2e-wm)
  add_test(NAME ${kind}.window_input COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/window_input.sh)
  set(environment "${tw_e2e_environment}")
  if(kind STREQUAL "e2e-wm")
    list(APPEND environment TW_WM=openbox)
  endif()
  set_tests_properties(${kind}.window_input PROPERTIES
    FIXTURES_REQUIRED wine TIMEOUT 600 ENVIRONMENT "${environment}")
endforeach()

# And any one message, for the scripts that start the platform's own sizing.
add_executable(post_message ${CMAKE_SOURCE_DIR}/tools/post-close/post_message.cpp)

# live_resize.sh: the move and size loop in Wine's virtual desktop, with a
# window that changes colour at every frame, asked for live resize or not.
add_executable(live_spinner ${CMAKE_SOURCE_DIR}/tests/windows/live_spinner.cpp)
target_link_libraries(live_spinner PRIVATE tarnwick tw_internals)

# Wine's virtual desktop is the third environment: Wine draws Windows-style
# frames itself, is the window manager there, and runs the platform's own
# move and size loop as on Windows. Its runs have a prefix and an X server of
# their own (wine-up --virtual-desktop), so that the desktop's monitor never
# reaches the plain runs, and tools/wine-window reports the client area
# inside the frame. The end-to-end scripts run there as e2e-vd.NAME, except:
#   maximised.wm  needs an X window manager, and there is none in the
#                 desktop (Wine's own maximising is no manager's state);
#   window_events hands the keyboard focus to another X client, which the
#                 desktop never tells its windows of (FINDINGS.md w); the
#                 focus between two windows inside it is window_input's.
set(TW_WINE_VD_DIR ${CMAKE_BINARY_DIR}/wine-vd)
add_test(NAME wine-vd.up COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-up --virtual-desktop ${TW_WINE_VD_DIR})
set_tests_properties(wine-vd.up PROPERTIES FIXTURES_SETUP wine-vd TIMEOUT 120)
add_test(NAME wine-vd.down COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-down ${TW_WINE_VD_DIR})
set_tests_properties(wine-vd.down PROPERTIES FIXTURES_CLEANUP wine-vd)
set(tw_vd_environment
  TW_WINE_DIR=${TW_WINE_VD_DIR} TW_DEMO=$<TARGET_FILE:tarnwick-demo> TW_SOURCE=${CMAKE_SOURCE_DIR} TW_BUILD=${CMAKE_BINARY_DIR})
set(tw_vd_scripts ${CMAKE_SOURCE_DIR}/tests/windows/live_resize.sh ${CMAKE_SOURCE_DIR}/tests/windows/window_input.sh)
foreach(script ${TW_E2E_TESTS})
  get_filename_component(name ${script} NAME_WE)
  if(NOT script MATCHES "\\.wm\\.sh$" AND NOT name STREQUAL "window_events")
    list(APPEND tw_vd_scripts ${script})
  endif()
endforeach()
foreach(script ${tw_vd_scripts})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e-vd.${name} COMMAND bash ${script})
  set_tests_properties(e2e-vd.${name} PROPERTIES
    FIXTURES_REQUIRED wine-vd TIMEOUT 600 ENVIRONMENT "${tw_vd_environment}")
endforeach()
