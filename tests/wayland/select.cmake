# The Linux build that chooses its window system at run time, on a private
# headless sway and a private Xvfb: the choice in every situation
# (tests/wayland/select.sh). The end-to-end scripts run against the same
# demo chosen without being forced, on the X server with no compositor
# offered (tests/e2e/native.cmake) and on sway (tests/wayland/tests.cmake).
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

# Before twInit: the operations of the table that makes the choice.
add_executable(unchosen_test ${TW_ROOT}/tests/wayland/unchosen_test.cpp)
target_link_libraries(unchosen_test PRIVATE tarnwick tw_internals)
add_test(NAME both.unchosen COMMAND unchosen_test)
set_tests_properties(both.unchosen PROPERTIES ENVIRONMENT "DISPLAY=;WAYLAND_DISPLAY=")
