# tirbovis on names it may not read: names that do not exist (with and
# without the extension the base would add), a file without an extension
# that exists (the base opens the name with ".sos"), a character device
# without an extension and a pipe: its message on the name the base opens,
# a non-zero exit, and no file made anywhere.
file(REMOVE_RECURSE ${MAPPE})
file(MAKE_DIRECTORY ${MAPPE})
file(WRITE ${MAPPE}/Uten ".HODE\r\n.SLUTT\r\n")
execute_process(COMMAND mkfifo ${MAPPE}/Ror.sos RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfifo: ${rc}")
endif()
set(tilfeller
  "${MAPPE}/Finnes.ikke.sos|${MAPPE}/Finnes.ikke.sos finnes ikke"
  "${MAPPE}/Mangler|${MAPPE}/Mangler.sos finnes ikke"
  "${MAPPE}/Uten|${MAPPE}/Uten.sos finnes ikke"
  "/dev/null|/dev/null.sos finnes ikke"
  "${MAPPE}/Ror.sos|${MAPPE}/Ror.sos er ikke en vanlig fil")
foreach(t ${tilfeller})
  string(FIND "${t}" "|" skille)
  string(SUBSTRING "${t}" 0 ${skille} navn)
  math(EXPR fra "${skille} + 1")
  string(SUBSTRING "${t}" ${fra} -1 melding)
  execute_process(COMMAND ${TIRBOVIS} ${navn} RESULT_VARIABLE rc OUTPUT_VARIABLE ut ERROR_VARIABLE feil
                  TIMEOUT 60)
  if(rc EQUAL 0 OR NOT rc MATCHES "^[0-9]+$")
    message(FATAL_ERROR "tirbovis ${navn}: exit ${rc}\n${ut}")
  endif()
  string(FIND "${feil}" "${melding}" funnet)
  if(funnet LESS 0)
    message(FATAL_ERROR "tirbovis ${navn}: not \"${melding}\"\n${feil}")
  endif()
endforeach()
file(GLOB laget RELATIVE ${MAPPE} ${MAPPE}/*)
list(SORT laget)
if(NOT laget STREQUAL "Ror.sos;Uten")
  message(FATAL_ERROR "tirbovis made files: ${laget}")
endif()
if(EXISTS /dev/null.sos)
  message(FATAL_ERROR "tirbovis made /dev/null.sos")
endif()
