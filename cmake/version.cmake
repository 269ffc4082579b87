# The version lives twice: in project() for the package files and in
# tarnwick.h for programs. A release that bumps one and forgets the other
# stops here instead of shipping a header that lies about its library.
set(tw_header ${PROJECT_SOURCE_DIR}/toolkit/tarnwick.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tw_header})
file(STRINGS ${tw_header} tw_version_lines REGEX "^#define TW_VERSION_(MAJOR|MINOR|PATCH) ")
foreach(part MAJOR MINOR PATCH)
  set(tw_value "")
  foreach(line IN LISTS tw_version_lines)
    if(line MATCHES "^#define TW_VERSION_${part} +([0-9]+) *$")
      set(tw_value ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT tw_value STREQUAL PROJECT_VERSION_${part})
    message(FATAL_ERROR "toolkit/tarnwick.h has TW_VERSION_${part} '${tw_value}', "
      "but the project's version is ${PROJECT_VERSION}: make them agree")
  endif()
endforeach()
