# Benchmark programs for the real platform, built beside the demo: the floor
# (bare Win32 + WGL, no toolkit), the clear-and-swap toolkit program, the
# demo's frame counted in-process, the GDI/USER object counter the soak test
# reads, and a window-less program that keeps the Wine desktop up between
# launches.
add_executable(floor ${CMAKE_SOURCE_DIR}/bench/floor/floor.cpp)
target_link_libraries(floor PRIVATE opengl32 gdi32)

add_executable(clearswap ${CMAKE_SOURCE_DIR}/bench/clearswap/clearswap.cpp)
target_link_libraries(clearswap PRIVATE tarnwick)

# The demo's own frame, so the demo's sources (all but the entry point).
list(TRANSFORM TW_DEMO_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE tw_scene_fps_demo)
add_executable(scene_fps ${CMAKE_SOURCE_DIR}/bench/scene_fps/scene_fps.cpp ${tw_scene_fps_demo})
target_include_directories(scene_fps PRIVATE ${CMAKE_SOURCE_DIR}/demo ${CMAKE_SOURCE_DIR}/shapes)
target_link_libraries(scene_fps PRIVATE tarnwick)

# The core-context floor: examples/triangle's picture in a 3.3 core context
# by bare WGL.
add_executable(wgl_core_floor ${CMAKE_SOURCE_DIR}/bench/core_floor/wgl_core_floor.cpp)
target_link_libraries(wgl_core_floor PRIVATE opengl32 gdi32)

add_executable(guires ${CMAKE_SOURCE_DIR}/bench/guires/guires.cpp)

add_executable(keeper ${CMAKE_SOURCE_DIR}/bench/keeper.cpp)

# The scene floor: the demo's first frame by bare Win32 + WGL.
add_executable(scene_floor ${CMAKE_SOURCE_DIR}/bench/scene_floor/scene_floor.cpp $<TARGET_OBJECTS:tarnwick_shapes>)
target_include_directories(scene_floor PRIVATE ${PROJECT_BINARY_DIR}/include)
target_link_libraries(scene_floor PRIVATE opengl32 gdi32)
