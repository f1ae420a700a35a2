# tirbovis --endre with TMPDIR naming a folder that is missing, a file, or a
# folder below a file: the copies are changed in a private folder under
# /tmp instead, the exit is 0, TMPDIR is named once on standard error, and
# nothing is made where TMPDIR points.
file(REMOVE_RECURSE ${MAPPE})
file(MAKE_DIRECTORY ${MAPPE})
file(WRITE ${MAPPE}/fil "x")
set(tilfeller "${MAPPE}/mangler" "${MAPPE}/fil" "${MAPPE}/fil/under")
foreach(tmpdir ${tilfeller})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${tmpdir} ${TIRBOVIS} --endre ${EKSEMPEL}/Oslo.sos
                  RESULT_VARIABLE rc OUTPUT_VARIABLE ut ERROR_VARIABLE feil TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "TMPDIR=${tmpdir}: exit ${rc}\n${ut}\n${feil}")
  endif()
  if(NOT ut MATCHES "Gjenåpnet Oslo.sos fra indeksen.*\\.\\.INFO Endret av tirbovis")
    message(FATAL_ERROR "TMPDIR=${tmpdir}: no change made\n${ut}\n${feil}")
  endif()
  string(REGEX MATCHALL "TMPDIR=\"[^\"]*\" kan ikke brukes" sagt "${feil}")
  list(LENGTH sagt antall)
  if(NOT antall EQUAL 1 OR NOT feil MATCHES "TMPDIR=\"${tmpdir}\" kan ikke brukes \\([^)]*\\); midlertidige filer legges i /tmp")
    message(FATAL_ERROR "TMPDIR=${tmpdir}: said ${antall} times\n${feil}")
  endif()
endforeach()
file(GLOB laget RELATIVE ${MAPPE} ${MAPPE}/*)
if(NOT laget STREQUAL "fil")
  message(FATAL_ERROR "made in the test's folder: ${laget}")
endif()
