# Writes OUTPUT, a CTest file with one entry per test function of the Qt Test
# EXECUTABLE: NAME.FUNCTION runs that function alone (with initTestCase and
# cleanupTestCase), under LAUNCHER when it is set, within TIMEOUT seconds when
# that is set. Run after each build of EXECUTABLE.
#   cmake -D EXECUTABLE=... -D NAME=... [-D LAUNCHER=...] [-D TIMEOUT=...]
#         -D OUTPUT=... -P ListQtTestFunctions.cmake

# Listing constructs the test object, which may make temporary files and exits
# without destroying it: keep whatever it makes in a directory of its own.
set(scratch ${OUTPUT}.tmp)
file(REMOVE_RECURSE ${scratch})
file(MAKE_DIRECTORY ${scratch})
set(ENV{TMPDIR} ${scratch})
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${EXECUTABLE} -functions
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT 60)
file(REMOVE_RECURSE ${scratch})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} -functions failed (${result}):\n${errors}")
endif()

set(command)
if(LAUNCHER)
  set(command "[==[${LAUNCHER}]==] --")
endif()
set(content "")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listing}")
if(NOT functions)
  message(FATAL_ERROR "${EXECUTABLE} -functions listed no test function")
endif()
foreach(function IN LISTS functions)
  string(REPLACE "()" "" function ${function})
  set(test "${NAME}.${function}")
  string(APPEND content
         "add_test([==[${test}]==] ${command} [==[${EXECUTABLE}]==] [==[${function}]==])\n"
         "set_tests_properties([==[${test}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen")
  if(TIMEOUT)
    string(APPEND content " TIMEOUT ${TIMEOUT}")
  endif()
  string(APPEND content ")\n")
endforeach()
file(WRITE ${OUTPUT} "${content}")
