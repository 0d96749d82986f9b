# Read by ctest (see test_programs.cmake): a test NAME.SUITE for each test suite of PROGRAM, each
# run in a process of its own, headless, with the cases matching EXCLUDE left out.
function(tarvolin_add_suite_tests_of cmake program name exclude timeout)
  set(run ${cmake} -E env QT_QPA_PLATFORM=offscreen ${program})
  set(listed --gtest_list_tests)
  if(exclude)
    set(exclude "-${exclude}")
    list(APPEND listed --gtest_filter=${exclude})
  endif()
  execute_process(COMMAND ${run} ${listed} OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                  RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    # A test that fails as the listing did, so that the run shows why.
    add_test(${name} ${run} ${listed})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
    return()
  endif()
  string(REGEX MATCHALL "(^|\n)[^ \n#]+\\." suites "${listing}")
  foreach(suite IN LISTS suites)
    string(REGEX REPLACE "^\n?(.*)\\.$" "\\1" suite "${suite}")
    add_test(${name}.${suite} ${run} --gtest_brief=1 --gtest_filter=${suite}.*${exclude})
    set_tests_properties(${name}.${suite} PROPERTIES TIMEOUT ${timeout})
  endforeach()
endfunction()
