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

# The round-trip counter (tripcount.c says what it counts and until when),
# and the native scene floor: the demo's first frame by bare Xlib + GLX.
add_library(tripcount MODULE ${TW_ROOT}/bench/tripcount/tripcount.c)
target_link_libraries(tripcount PRIVATE ${CMAKE_DL_LIBS})

add_executable(x11_scene_floor ${TW_ROOT}/bench/x11_scene_floor/x11_scene_floor.cpp
  $<TARGET_OBJECTS:tarnwick_shapes>)
target_include_directories(x11_scene_floor PRIVATE ${PROJECT_BINARY_DIR}/include)
target_link_libraries(x11_scene_floor PRIVATE OpenGL::OpenGL OpenGL::GLX X11::X11)

# The round trips before the first frame, as a test of the linux preset: the
# toolkit's programs at most 3 more than the floor (tests/x11/round_trips.sh).
if(TARGET tarnwick-demo)
  add_test(NAME x11.round_trips COMMAND ${TW_ROOT}/tests/x11/session bash ${TW_ROOT}/tests/x11/round_trips.sh
    $<TARGET_FILE:tripcount> $<TARGET_FILE:x11_floor> $<TARGET_FILE:clearswap> $<TARGET_FILE:tarnwick-demo>)
  set_tests_properties(x11.round_trips PROPERTIES TIMEOUT 120)
endif()
