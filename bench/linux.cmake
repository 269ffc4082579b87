# Benchmark programs for the native build, beside the native demo: the
# native floor (bare Xlib + GLX, no toolkit), the same clear-and-swap and
# demo-frame programs as the Windows build's against the X11 backend, the
# pixel waiter, and the swap counter loaded into the demo. bench/run builds
# and runs them.
add_executable(x11_floor ${TW_ROOT}/bench/x11_floor/x11_floor.cpp)
target_link_libraries(x11_floor PRIVATE OpenGL::OpenGL OpenGL::GLX X11::X11)

# The native core-context floor: examples/triangle's picture in a 3.3 core
# context by bare GLX.
add_executable(glx_core_floor ${TW_ROOT}/bench/core_floor/glx_core_floor.cpp)
target_link_libraries(glx_core_floor PRIVATE OpenGL::OpenGL OpenGL::GLX X11::X11)

add_executable(clearswap ${TW_ROOT}/bench/clearswap/clearswap.cpp)
target_link_libraries(clearswap PRIVATE tarnwick)

list(TRANSFORM TW_DEMO_SOURCES PREPEND ${TW_ROOT}/ OUTPUT_VARIABLE tw_scene_fps_demo)
add_executable(scene_fps ${TW_ROOT}/bench/scene_fps/scene_fps.cpp ${tw_scene_fps_demo})
target_include_directories(scene_fps PRIVATE ${TW_ROOT}/demo ${TW_ROOT}/shapes)
target_link_libraries(scene_fps PRIVATE tarnwick)

add_executable(pixelwait ${TW_ROOT}/bench/pixelwait.c)
target_link_libraries(pixelwait PRIVATE ${CMAKE_DL_LIBS})

# In the build with both backends it counts both window systems' swaps: each
# file's counter maps the same file, so their adds land in one count.
set(tw_swapcount_sources ${TW_ROOT}/bench/swapcount/swapcount.c)
if(TW_BACKEND STREQUAL "LINUX")
  list(APPEND tw_swapcount_sources ${TW_ROOT}/bench/swapcount/egl_swapcount.c)
endif()
add_library(swapcount MODULE ${tw_swapcount_sources})
target_link_libraries(swapcount PRIVATE ${CMAKE_DL_LIBS})
