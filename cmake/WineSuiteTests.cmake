# Under Wine every process costs most of a second to start, and the Windows unit tests are
# hundreds of small cases: one ctest entry per test suite (all its cases in one process)
# keeps `ctest -R <Suite>` and the failing suite's name in the report at a fraction of the cost.
#
# wine_suite_tests(<target> [TEST_PREFIX <prefix>] [TEST_FILTER <gtest filter of whole suites>]
#                  [PROPERTIES <name> <value> ...])
# lists the target's suites when ctest starts (as gtest_discover_tests does before a run) and
# adds one test per suite, named <prefix><Suite>, running <Suite>.* under the emulator.
function(wine_suite_tests target)
  cmake_parse_arguments(ARG "" "TEST_PREFIX;TEST_FILTER" "PROPERTIES" ${ARGN})
  get_property(count DIRECTORY PROPERTY wine_suite_tests_count)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(DIRECTORY PROPERTY wine_suite_tests_count ${count})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}[${count}]")
  file(GENERATE OUTPUT "${base}_suites_include.cmake" CONTENT
"set(WST_EMULATOR [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])
set(WST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set(WST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(WST_PREFIX [==[${ARG_TEST_PREFIX}]==])
set(WST_FILTER [==[${ARG_TEST_FILTER}]==])
set(WST_PROPERTIES [==[${ARG_PROPERTIES}]==])
set(WST_LIST_FILE [==[${base}_suites.txt]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/WineSuiteTestsAtRun.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()
