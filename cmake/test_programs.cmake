# How the GoogleTest programs become ctest tests. A process per case spends more time starting
# (and for the Qt layers loading libraries) than most cases take, so a program runs whole, as one
# test that shows only its failures. The widget and window programs run a process per test suite
# instead: a dialog left open then stops only its own suite, and the suites run in parallel. One
# case runs alone with the program's --gtest_filter. Every test has a time limit, so that a test
# waiting for an answer nobody gives fails instead of stalling the run.

set(TARVOLIN_PROGRAM_TIMEOUT 300)
set(TARVOLIN_TEST_TIMEOUT 120)

# The program TARGET as one test of the cases matching FILTER (a GoogleTest pattern without
# negative part; all cases without it); PROPERTIES are added to the test's. A program whose few
# long cases would keep one core busy while the other has finished runs in SHARDS instead, each a
# pattern of cases: a test TARGET.N for the Nth pattern and TARGET.rest for the cases none of them
# matches, so that ctest runs them side by side. TARGET.shards checks that together they run every
# case exactly once.
function(tarvolin_add_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILTER" "PROPERTIES;SHARDS")
  if(NOT arg_FILTER)
    set(arg_FILTER *)
  endif()
  set(command ${target} --gtest_brief=1)
  if(NOT arg_SHARDS)
    add_test(NAME ${target} COMMAND ${command} --gtest_filter=${arg_FILTER})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${TARVOLIN_PROGRAM_TIMEOUT} ${arg_PROPERTIES})
    return()
  endif()
  set(tests)
  set(number 0)
  foreach(shard IN LISTS arg_SHARDS)
    math(EXPR number "${number} + 1")
    add_test(NAME ${target}.${number} COMMAND ${command} --gtest_filter=${shard})
    list(APPEND tests ${target}.${number})
  endforeach()
  list(JOIN arg_SHARDS : shards)
  add_test(NAME ${target}.rest COMMAND ${command} --gtest_filter=${arg_FILTER}-${shards})
  add_test(NAME ${target}.shards
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DFILTER=${arg_FILTER}
                   "-DSHARDS=${arg_SHARDS}" -P ${PROJECT_SOURCE_DIR}/cmake/check_shards.cmake)
  set_tests_properties(${tests} ${target}.rest ${target}.shards PROPERTIES
                       TIMEOUT ${TARVOLIN_PROGRAM_TIMEOUT} ${arg_PROPERTIES})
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
