# Fails unless the shards of a GoogleTest program run each of its cases exactly once: the cases
# the shards' filters select, put together, must be those of FILTER, none twice
# (test_programs.cmake). Run as cmake -DPROGRAM=… -DFILTER=… -DSHARDS=… -P check_shards.cmake.

# The cases of PROGRAM that FILTER selects, as Suite.Case, into OUT.
function(cases_of filter out)
  execute_process(COMMAND ${PROGRAM} --gtest_list_tests --gtest_filter=${filter}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests --gtest_filter=${filter} failed")
  endif()
  # The parameters' comments may hold anything, semicolons too.
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(cases)
  foreach(line IN LISTS lines)
    if(line MATCHES "^  (.+)$")
      list(APPEND cases ${suite}${CMAKE_MATCH_1})
    elseif(line MATCHES "^[^ ].*\\.$")
      set(suite ${line})
    endif()
  endforeach()
  set(${out} ${cases} PARENT_SCOPE)
endfunction()

cases_of(${FILTER} all)
list(JOIN SHARDS : negative)
set(filters ${SHARDS} ${FILTER}-${negative})
set(run)
foreach(filter IN LISTS filters)
  cases_of(${filter} cases)
  if(NOT cases)
    message(SEND_ERROR "The shard ${filter} runs no case")
  endif()
  list(APPEND run ${cases})
endforeach()

# Each case of the whole takes one case run away; what is left ran too often or outside FILTER.
set(missing ${all})
set(extra ${run})
foreach(case IN LISTS all)
  list(FIND extra ${case} index)
  if(index GREATER_EQUAL 0)
    list(REMOVE_AT extra ${index})
    list(REMOVE_ITEM missing ${case})
  endif()
endforeach()
if(missing OR extra)
  message(FATAL_ERROR "The shards do not run each case of ${FILTER} once.\n"
                      "Not run: ${missing}\nRun twice or outside it: ${extra}")
endif()
list(LENGTH all count)
message(STATUS "${count} cases, each in one shard")
