# The one Linux build that chooses its window system at run time, on a
# private headless sway and a private Xvfb: the choice in every situation
# (tests/wayland/select.sh), and the same end-to-end scripts against the
# same demo on each, chosen without being forced: on sway with no X display,
# and on the Xvfb with no compositor named and an empty runtime directory.
include(${TW_ROOT}/tests/wayland/tools.cmake)
find_package(X11 REQUIRED)
add_executable(x11-close ${TW_ROOT}/tools/x11-close/x11_close.cpp)
target_link_libraries(x11-close PRIVATE X11::X11)

set(wl_dir ${CMAKE_BINARY_DIR}/both-wl)
set(x_dir ${CMAKE_BINARY_DIR}/both-x)
add_test(NAME both.wl.up COMMAND ${TW_ROOT}/tools/wayland-up ${wl_dir})
set_tests_properties(both.wl.up PROPERTIES FIXTURES_SETUP both-wl TIMEOUT 60)
add_test(NAME both.wl.down COMMAND ${TW_ROOT}/tools/wayland-down ${wl_dir})
set_tests_properties(both.wl.down PROPERTIES FIXTURES_CLEANUP both-wl)
add_test(NAME both.x.up COMMAND ${TW_ROOT}/tools/wine-up --x-only ${x_dir})
set_tests_properties(both.x.up PROPERTIES FIXTURES_SETUP both-x TIMEOUT 60)
add_test(NAME both.x.down COMMAND ${TW_ROOT}/tools/wine-down ${x_dir})
set_tests_properties(both.x.down PROPERTIES FIXTURES_CLEANUP both-x)

add_test(NAME select COMMAND bash ${TW_ROOT}/tests/wayland/select.sh $<TARGET_FILE:tarnwick-demo>)
set_tests_properties(select PROPERTIES FIXTURES_REQUIRED "both-wl;both-x" RESOURCE_LOCK "both-wl;both-x"
  TIMEOUT 300 ENVIRONMENT "TW_SOURCE=${TW_ROOT};TW_WL_DIR=${wl_dir};TW_X_DIR=${x_dir}")

file(GLOB TW_E2E_TESTS CONFIGURE_DEPENDS ${TW_ROOT}/tests/e2e/*.sh)
# As in the Wayland build (tests/wayland/tests.cmake): X's own input plays
# these two on the X server only, and control, which reads its window back
# from the X server (wayland.control in the Wayland build is its Wayland
# counterpart).
set(tw_x_only_scripts keytable window_events control)
set(tw_common TW_DEMO=$<TARGET_FILE:tarnwick-demo> TW_SOURCE=${TW_ROOT} TW_BUILD=${CMAKE_BINARY_DIR} TW_PLATFORM=)
foreach(script ${TW_E2E_TESTS})
  get_filename_component(name ${script} NAME_WE)
  if(script MATCHES "\\.wm\\.sh$")
    continue()
  endif()
  add_test(NAME e2e-x.${name} COMMAND bash ${script})
  set_tests_properties(e2e-x.${name} PROPERTIES FIXTURES_REQUIRED both-x RESOURCE_LOCK both-x TIMEOUT 600
    ENVIRONMENT "${tw_common};TW_BACKEND=X11;TW_WINE_DIR=${x_dir};WAYLAND_DISPLAY=;XDG_RUNTIME_DIR=${x_dir}")
  if(name IN_LIST tw_x_only_scripts)
    continue()
  endif()
  add_test(NAME e2e-wl.${name} COMMAND bash ${script})
  set_tests_properties(e2e-wl.${name} PROPERTIES FIXTURES_REQUIRED both-wl RESOURCE_LOCK both-wl TIMEOUT 600
    ENVIRONMENT "${tw_common};TW_BACKEND=WAYLAND;TW_WINE_DIR=${wl_dir}")
endforeach()

# Before twInit: the operations of the table that makes the choice.
add_executable(unchosen_test ${TW_ROOT}/tests/wayland/unchosen_test.cpp)
target_link_libraries(unchosen_test PRIVATE tarnwick tw_internals)
add_test(NAME both.unchosen COMMAND unchosen_test)
set_tests_properties(both.unchosen PROPERTIES ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=")
