# Benchmark programs for the real platform, built beside the demo: the floor
# (bare Win32 + WGL, no toolkit), the clear-and-swap toolkit program, and the
# GDI/USER object counter the soak test reads, and a window-less program that
# keeps the Wine desktop up between launches.
add_executable(floor ${CMAKE_SOURCE_DIR}/bench/floor/floor.cpp)
target_link_libraries(floor PRIVATE opengl32 gdi32)

add_executable(clearswap ${CMAKE_SOURCE_DIR}/bench/clearswap/clearswap.cpp)
target_link_libraries(clearswap PRIVATE tarnwick)

add_executable(guires ${CMAKE_SOURCE_DIR}/bench/guires/guires.cpp)

add_executable(keeper ${CMAKE_SOURCE_DIR}/bench/keeper.cpp)
