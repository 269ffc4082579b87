# The installed package as a user meets it: a fresh `cmake --install` of this
# build (fixture), its symbols, and the consumer program (tests/consumer)
# built against it through find_package and through pkg-config, run under
# Wine; and the consumer with Tarnwick's sources added as a subdirectory.
set(TW_PREFIX ${PROJECT_BINARY_DIR}/prefix)
set(tw_consumer_env
  TW_SOURCE=${PROJECT_SOURCE_DIR} TW_BUILD=${PROJECT_BINARY_DIR} TW_PREFIX=${TW_PREFIX}
  TW_WINE_DIR=${TW_WINE_DIR} TW_CONFIG=$<CONFIG> TW_VERSION=${PROJECT_VERSION}
  TW_TOOLCHAIN=${CMAKE_TOOLCHAIN_FILE} TW_CC=${CMAKE_C_COMPILER} TW_NM=${CMAKE_NM})

# Symbols of the library that a linker user may see without the toolkit's
# prefix: none. A name put here must exist, so that the list cannot outlive a
# rename unnoticed.
set(TW_PENDING_SYMBOLS)
list(JOIN TW_PENDING_SYMBOLS " " tw_pending)

add_test(NAME install.prefix COMMAND bash ${PROJECT_SOURCE_DIR}/tests/consumer/run install)
add_test(NAME install.symbols COMMAND bash ${PROJECT_SOURCE_DIR}/tests/consumer/run symbols)
add_test(NAME consumer.find_package COMMAND bash ${PROJECT_SOURCE_DIR}/tests/consumer/run find_package)
set_tests_properties(install.prefix PROPERTIES FIXTURES_SETUP tarnwick.prefix)
set_tests_properties(install.symbols PROPERTIES FIXTURES_REQUIRED tarnwick.prefix)
set_tests_properties(consumer.find_package PROPERTIES FIXTURES_REQUIRED "tarnwick.prefix;wine")
add_test(NAME consumer.subdirectory COMMAND bash ${PROJECT_SOURCE_DIR}/tests/consumer/run subdirectory)
set(tw_consumer_tests install.prefix install.symbols consumer.find_package consumer.subdirectory)
# The pkg-config line is tried with the compiler that needs no flags of its
# own to target Windows.
if(CMAKE_C_COMPILER_ID STREQUAL "GNU")
  add_test(NAME consumer.pkg_config COMMAND bash ${PROJECT_SOURCE_DIR}/tests/consumer/run pkg_config)
  set_tests_properties(consumer.pkg_config PROPERTIES FIXTURES_REQUIRED "tarnwick.prefix;wine")
  list(APPEND tw_consumer_tests consumer.pkg_config)
endif()
set_tests_properties(${tw_consumer_tests} PROPERTIES TIMEOUT 300
  ENVIRONMENT "${tw_consumer_env};TW_PENDING_SYMBOLS=${tw_pending}")
