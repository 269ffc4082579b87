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
