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

# The Wayland scene floor: the demo's first frame with the demo's GL calls
# and the shapes, in wl_floor's window (its source built once more), without
# the toolkit.
add_executable(wl_scene_floor ${TW_ROOT}/bench/wl_floor/wl_floor.cpp
  $<TARGET_OBJECTS:tarnwick_shapes> ${TW_WAYLAND_PROTOCOL_SOURCES})
target_compile_definitions(wl_scene_floor PRIVATE WL_FLOOR_SCENE)
target_include_directories(wl_scene_floor PRIVATE ${tw_protocol_out} ${PROJECT_BINARY_DIR}/include)
target_link_libraries(wl_scene_floor PRIVATE OpenGL EGL wayland-client wayland-egl)

# bench/pixelwait for the compositor: one pixel of the output read through
# wlroots' screen copy (the interface's first version, kept beside it).
set(tw_screencopy_sources)
tw_wayland_protocol(${TW_ROOT}/bench/wl_pixelwait/wlr-screencopy-unstable-v1.xml tw_screencopy_sources)
add_executable(wl_pixelwait ${TW_ROOT}/bench/wl_pixelwait/wl_pixelwait.c ${tw_screencopy_sources})
target_include_directories(wl_pixelwait PRIVATE ${tw_protocol_out})
target_link_libraries(wl_pixelwait PRIVATE wayland-client)
