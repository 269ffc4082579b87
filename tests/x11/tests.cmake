# Native tests of the X11 backend: each tests/x11/NAME_test.cpp is a program
# that drives the toolkit on a real X server and exits 0 when every check
# held. tests/x11/session gives each run an Xvfb of its own, so they run in
# parallel; a program named in TW_X11_WM_TESTS runs again under openbox (as
# x11-wm.NAME), and one in TW_X11_WM_ONLY only so.
set(TW_X11_WM_TESTS iconify_test resize_test control_test)
set(TW_X11_WM_ONLY)
file(GLOB TW_X11_TESTS CONFIGURE_DEPENDS ${TW_ROOT}/tests/x11/*_test.cpp)
foreach(source ${TW_X11_TESTS})
  get_filename_component(name ${source} NAME_WE)
  add_executable(x11_${name} ${source})
  target_include_directories(x11_${name} PRIVATE ${TW_ROOT}/tests/x11)
  target_link_libraries(x11_${name} PRIVATE tarnwick tw_internals)
  if(NOT name IN_LIST TW_X11_WM_ONLY)
    add_test(NAME x11.${name} COMMAND ${TW_ROOT}/tests/x11/session $<TARGET_FILE:x11_${name}>)
    set_tests_properties(x11.${name} PROPERTIES TIMEOUT 120)
  endif()
  if(name IN_LIST TW_X11_WM_TESTS OR name IN_LIST TW_X11_WM_ONLY)
    add_test(NAME x11-wm.${name} COMMAND ${TW_ROOT}/tests/x11/session --wm $<TARGET_FILE:x11_${name}>)
    set_tests_properties(x11-wm.${name} PROPERTIES TIMEOUT 120)
  endif()
endforeach()
