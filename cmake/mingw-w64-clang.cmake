# Cross-compiling for 64-bit Windows with Clang, on the headers, import
# libraries and GCC runtime of the mingw-w64 packages (posix thread model),
# linked by their binutils.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${tw_triple})
set(CMAKE_CXX_COMPILER_TARGET ${tw_triple})
set(CMAKE_SYSROOT /usr/${tw_triple})
find_program(CMAKE_AR ${tw_triple}-ar REQUIRED)
find_program(CMAKE_RANLIB ${tw_triple}-ranlib REQUIRED)
find_program(CMAKE_NM ${tw_triple}-nm REQUIRED)
set(CMAKE_RC_COMPILER ${tw_triple}-windres)

# NOTE: Debian's clang does not find the MinGW-w64 GCC runtime (libstdc++'s
# headers, libgcc, libstdc++) by itself: the GCC directory is named
# 12-posix, which clang does not read as a version, so `clang -v` lists only
# include directories that do not exist. The directory is asked of GCC.
execute_process(COMMAND ${tw_triple}-gcc-posix -print-libgcc-file-name
  OUTPUT_VARIABLE tw_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(tw_gcc_dir ${tw_libgcc} DIRECTORY)
set(CMAKE_CXX_FLAGS_INIT "-isystem ${tw_gcc_dir}/include/c++ -isystem ${tw_gcc_dir}/include/c++/${tw_triple} -isystem ${tw_gcc_dir}/include/c++/backward")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${tw_gcc_dir}")

set(CMAKE_FIND_ROOT_PATH /usr/${tw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
