# Native tests of the X11 backend: each tests/x11/NAME_test.cpp is a program
# that drives the toolkit on a real X server and exits 0 when every check
# held. tests/x11/session gives each run an Xvfb of its own, so they run in
# parallel; a program named in TW_X11_WM_TESTS runs again under openbox (as
# x11-wm.NAME), and one in TW_X11_WM_ONLY only so.
set(TW_X11_WM_TESTS iconify_test resize_test close_test pointer_test focus_test control_test)
set(TW_X11_WM_ONLY wm_keys_test)
file(GLOB TW_X11_TESTS CONFIGURE_DEPENDS ${TW_ROOT}/tests/x11/*_test.cpp)
foreach(source ${TW_X11_TESTS})
  get_filename_component(name ${source} NAME_WE)
  add_executable(x11_${name} ${source})
  target_include_directories(x11_${name} PRIVATE ${TW_ROOT}/tests/x11)
  target_link_libraries(x11_${name} PRIVATE tarnwick tw_internals X11::Xtst)
  if(NOT name IN_LIST TW_X11_WM_ONLY)
    add_test(NAME x11.${name} COMMAND ${TW_ROOT}/tests/x11/session $<TARGET_FILE:x11_${name}>)
    set_tests_properties(x11.${name} PROPERTIES TIMEOUT 120)
  endif()
  if(name IN_LIST TW_X11_WM_TESTS OR name IN_LIST TW_X11_WM_ONLY)
    add_test(NAME x11-wm.${name} COMMAND ${TW_ROOT}/tests/x11/session --wm $<TARGET_FILE:x11_${name}>)
    set_tests_properties(x11-wm.${name} PROPERTIES TIMEOUT 120)
  endif()
endforeach()

# The keys test plays its table again without an input method and through an
# input method server (keys_test.cpp says how).
foreach(mode none server)
  add_test(NAME x11.keys_test.${mode} COMMAND ${TW_ROOT}/tests/x11/session $<TARGET_FILE:x11_keys_test> ${mode})
  set_tests_properties(x11.keys_test.${mode} PROPERTIES TIMEOUT 120)
endforeach()

# Freed and fresh memory filled with a pattern, so that a read of memory the
# input method never set fails in the plain build too.
set_tests_properties(x11.hostile_keys_test PROPERTIES ENVIRONMENT MALLOC_PERTURB_=65)

# The legacy keysyms' text is a table generated from this system's
# keysymdef.h; it must be what the generator makes of it now.
add_test(NAME keysym_table.current COMMAND sh -c
  "'${TW_ROOT}/tools/keysym-table/make' | diff -u '${TW_ROOT}/toolkit/keysym_ucs.inc' -")
