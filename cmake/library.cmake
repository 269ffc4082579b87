# The library: the toolkit over TW_PLATFORM_LIBS (the real platform or the
# simulated one) and the shapes. Its include path holds tarnwick.h alone;
# the internal headers stay with the sources that include them.
add_library(tarnwick_shapes OBJECT ${TW_SHAPES_SOURCES})
target_compile_options(tarnwick_shapes PRIVATE ${TW_SHAPES_OPT})
target_include_directories(tarnwick_shapes PRIVATE ${PROJECT_BINARY_DIR}/include)
target_link_libraries(tarnwick_shapes PRIVATE ${TW_PLATFORM_LIBS})

add_library(tarnwick STATIC ${TW_TOOLKIT_SOURCES} $<TARGET_OBJECTS:tarnwick_shapes>)
add_library(Tarnwick::tarnwick ALIAS tarnwick)
target_include_directories(tarnwick PUBLIC
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(tarnwick PUBLIC ${TW_PLATFORM_LIBS})

# The backend's record: the library's sources and the in-tree tests, which
# read its sub-record, see the same choice (TW_BACKEND_WIN32, TW_BACKEND_X11).
function(tw_backend name)
  target_compile_definitions(tarnwick PRIVATE TW_BACKEND_${name})
  if(TARGET tw_internals)
    target_compile_definitions(tw_internals INTERFACE TW_BACKEND_${name})
  endif()
endfunction()

# What a build for a real platform adds to the library: its install rules
# and the demo, which a parent project that only wants the library is spared.
macro(tw_real_platform name)
  tw_backend(${name})
  include(cmake/install.cmake)
  if(PROJECT_IS_TOP_LEVEL OR TW_BUILD_TESTS)
    add_executable(tarnwick-demo demo/main.cpp ${TW_DEMO_SOURCES})
    target_include_directories(tarnwick-demo PRIVATE shapes)
    target_link_libraries(tarnwick-demo PRIVATE tarnwick)
  endif()
endmacro()

# The public header must compile as C, from the library's include path alone.
function(tw_header_check)
  add_library(tarnwick_header_c OBJECT tests/header_c.c)
  target_link_libraries(tarnwick_header_c PRIVATE tarnwick)
endfunction()
