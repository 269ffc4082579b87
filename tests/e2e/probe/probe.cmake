# The controls probe of the end-to-end scripts (control.sh and its kin),
# built beside the demo in each real platform's build.
add_executable(control_probe ${CMAKE_CURRENT_LIST_DIR}/control_probe.c)
target_link_libraries(control_probe PRIVATE tarnwick)
