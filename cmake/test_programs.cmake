# How the GoogleTest programs become ctest tests. A process per case spends more time starting
# (and for the Qt layers loading libraries) than most cases take, so a program runs whole, as one
# test that shows only its failures. The widget and window programs run a process per test suite
# instead: a dialog left open then stops only its own suite, and the suites run in parallel. One
# case runs alone with the program's --gtest_filter. Every test has a time limit, so that a test
# waiting for an answer nobody gives fails instead of stalling the run.

set(TARVOLIN_PROGRAM_TIMEOUT 300)
set(TARVOLIN_TEST_TIMEOUT 120)

# The program TARGET as one test; ARGS are added to its command line, PROPERTIES to the test's.
function(tarvolin_add_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ARGS;PROPERTIES")
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1 ${arg_ARGS})
  set_tests_properties(${target} PROPERTIES TIMEOUT ${TARVOLIN_PROGRAM_TIMEOUT} ${arg_PROPERTIES})
endfunction()

# A test TARGET.SUITE for each test suite of the headless Qt program TARGET, but for the cases
# that match the GoogleTest pattern EXCLUDE. The suites are listed each time ctest reads the tests,
# so that the list follows the program as built.
function(tarvolin_add_suite_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "")
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  file(GENERATE OUTPUT ${tests_file} CONTENT "\
include([==[${PROJECT_SOURCE_DIR}/cmake/add_suite_tests.cmake]==])
tarvolin_add_suite_tests_of([==[${CMAKE_COMMAND}]==] [==[$<TARGET_FILE:${target}>]==]
                            ${target} [==[${arg_EXCLUDE}]==] ${TARVOLIN_TEST_TIMEOUT})
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${tests_file})
endfunction()
