# Compiler flags chosen by compiler, for Tarnwick's own targets only: a
# project that adds Tarnwick keeps its own flags. GCC and Clang (MinGW-w64 or
# host) are built and tested; the MSVC branch is written from Microsoft's
# compiler documentation and has never been built.
if(MSVC)
  set(tw_warning_flags /W4)
  if(TW_WERROR)
    list(APPEND tw_warning_flags /WX)
  endif()
  # /fp:precise rounds every operation as written. MSVC fuses a multiply and
  # an add only into an FMA instruction, which x64 code has only with
  # /arch:AVX2 or later (never given here); Visual Studio 2022 and later
  # also contract under /fp:precise only when /fp:contract asks for it.
  set(tw_exact_fp_flags /fp:precise)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang-cl reads /fp:precise as contraction within an expression.
    list(APPEND tw_exact_fp_flags /clang:-ffp-contract=off)
  endif()
  set(tw_fast_default /O2)
  # The program carries its C runtime, as the MinGW build does; a parent
  # project's choice stands.
  if(PROJECT_IS_TOP_LEVEL AND NOT DEFINED CMAKE_MSVC_RUNTIME_LIBRARY)
    set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
  endif()
else()
  set(tw_warning_flags -Wall -Wextra)
  if(TW_WERROR)
    list(APPEND tw_warning_flags -Werror)
  endif()
  # The shapes and the demo state their arithmetic to the last bit; fused
  # multiply-adds on an FMA-capable target would change those bits (Clang
  # fuses within an expression unless told not to).
  set(tw_exact_fp_flags -ffp-contract=off)
  set(tw_fast_default -O2)
endif()

# The shapes' arithmetic is the hot path of a program that redraws
# continuously: it builds at full speed in every configuration while the rest
# of the library follows the configuration (small, in the Windows build).
# Empty: the configuration's own optimisation (bench/run builds both).
set(TW_SHAPES_OPT "${tw_fast_default}" CACHE STRING
  "Optimisation flags for the shape generators (empty: the build type's)")

function(tw_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${tw_warning_flags})
  endforeach()
endfunction()

function(tw_exact_arithmetic)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${tw_exact_fp_flags})
  endforeach()
endfunction()

# Warnings on every target that compiles sources in DIRECTORY, and exact
# arithmetic on all but the toolkit library, whose own code does none: the
# shapes, the demo, and the tests and benchmarks that compare or time them.
function(tw_flags_for_directory directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      tw_warnings(${target})
      if(NOT target STREQUAL "tarnwick")
        tw_exact_arithmetic(${target})
      endif()
    endif()
  endforeach()
endfunction()
