# Shared build rules: every folder of the layout is one library target built with the same
# warnings; tests and benchmarks are declared the same way everywhere.

set(CONVOY_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(convoy_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# convoy_library(<target> PURPOSE "<one line>" SOURCES ... [DEPS ...])
function(convoy_library target)
  cmake_parse_arguments(ARG "" "PURPOSE" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CONVOY_ROOT})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  convoy_warnings(${target})
endfunction()

# convoy_test(<target> SOURCES ... DEPS ...): one GoogleTest program, its cases discovered by CTest.
function(convoy_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE CONVOY_ASSETS_DIR="${CONVOY_ROOT}/assets"
                                               CONVOY_TEST_DATA_DIR="${CONVOY_ROOT}/tests/data")
  convoy_warnings(${target})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "CONVOY_TEST=1")
endfunction()

# convoy_bench(<target> SOURCES ... DEPS ...)
function(convoy_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${target} PRIVATE CONVOY_ASSETS_DIR="${CONVOY_ROOT}/assets")
  convoy_warnings(${target})
endfunction()
