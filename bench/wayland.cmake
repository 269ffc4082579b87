# Benchmark programs for the Wayland build: the Wayland floor (bare
# wayland-client + EGL, no toolkit) and the same clear-and-swap program as
# the other builds' against the Wayland backend. bench/run --wayland-only
# builds and runs them.
add_executable(wl_floor ${TW_ROOT}/bench/wl_floor/wl_floor.cpp ${TW_WAYLAND_PROTOCOL_SOURCES})
target_include_directories(wl_floor PRIVATE ${tw_protocol_out})
target_link_libraries(wl_floor PRIVATE OpenGL EGL wayland-client wayland-egl)

add_executable(clearswap ${TW_ROOT}/bench/clearswap/clearswap.cpp)
target_link_libraries(clearswap PRIVATE tarnwick)

# The swap counter of the end-to-end sessions (count_swaps) and the oracle.
add_library(swapcount MODULE ${TW_ROOT}/bench/swapcount/egl_swapcount.c)
target_link_libraries(swapcount PRIVATE ${CMAKE_DL_LIBS})
