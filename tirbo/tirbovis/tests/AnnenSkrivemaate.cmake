# tirbovis on names written in another letter case, as project files and
# file lists from other systems write them: the file that is there is opened
# (its folder in another case too, a selection file too, and for --endre the
# copy is made of it); where two files differ only in case, the name as
# written wins, and otherwise one line names the file taken. Nothing is made
# under the names as written.
file(REMOVE_RECURSE ${MAPPE})
file(MAKE_DIRECTORY ${MAPPE}/Kart ${MAPPE}/To)
file(COPY ${EKSEMPEL}/Fjorden.sos ${EKSEMPEL}/Eksempel.utv DESTINATION ${MAPPE}/Kart)
configure_file(${EKSEMPEL}/Fjorden.sos ${MAPPE}/To/Data.sos COPYONLY)
configure_file(${EKSEMPEL}/Oslo.sos ${MAPPE}/To/DATA.SOS COPYONLY)
set(linje " filer har navnet med andre store og små bokstaver: ")

function(kjor)
  cmake_parse_arguments(A "" "" "ARG;UT;IKKE" ${ARGN})
  execute_process(COMMAND ${TIRBOVIS} ${A_ARG} RESULT_VARIABLE rc OUTPUT_VARIABLE ut ERROR_VARIABLE feil
                  TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tirbovis ${A_ARG}: exit ${rc}\n${ut}\n${feil}")
  endif()
  foreach(tekst ${A_UT})
    string(FIND "${ut}\n${feil}" "${tekst}" funnet)
    if(funnet LESS 0)
      message(FATAL_ERROR "tirbovis ${A_ARG}: not \"${tekst}\"\n${ut}\n${feil}")
    endif()
  endforeach()
  foreach(tekst ${A_IKKE})
    string(FIND "${ut}\n${feil}" "${tekst}" funnet)
    if(NOT funnet LESS 0)
      message(FATAL_ERROR "tirbovis ${A_ARG}: \"${tekst}\"\n${ut}\n${feil}")
    endif()
  endforeach()
endfunction()

kjor(ARG ${MAPPE}/KART/FJORDEN.SOS --utvalg ${MAPPE}/kart/EKSEMPEL.UTV
     UT "Fil: ${MAPPE}/Kart/Fjorden.sos\n" "Utvalg fra Eksempel.utv:"
     IKKE "finnes ikke" "kan ikke" "${linje}")
# Without an extension the base adds ".sos"; the copy is of the file found.
kjor(ARG --endre ${MAPPE}/kart/fjorden
     UT "Gjenåpnet Fjorden.sos fra indeksen" "..INFO Endret av tirbovis"
     IKKE "finnes ikke" "kan ikke" "${linje}")
kjor(ARG ${MAPPE}/To/data.sos
     UT "${MAPPE}/To/data.sos finnes ikke, men 2${linje}${MAPPE}/To/DATA.SOS er tatt.\n"
        "Fil: ${MAPPE}/To/DATA.SOS\n")
kjor(ARG ${MAPPE}/To/Data.sos ${MAPPE}/To/DATA.SOS
     UT "Fil: ${MAPPE}/To/Data.sos\n" "Fil: ${MAPPE}/To/DATA.SOS\n" "Basen: 2 filer"
     IKKE "${linje}")

# Said once, though the base looks the name up again.
execute_process(COMMAND ${TIRBOVIS} ${MAPPE}/TO/data.sos OUTPUT_QUIET ERROR_VARIABLE feil TIMEOUT 120)
string(REGEX MATCHALL "${linje}" ganger "${feil}")
list(LENGTH ganger antall)
if(NOT antall EQUAL 1)
  message(FATAL_ERROR "the choice told ${antall} times:\n${feil}")
endif()
foreach(navn KART kart/FJORDEN.SOS kart/fjorden.sos To/data.sos TO)
  if(EXISTS ${MAPPE}/${navn})
    message(FATAL_ERROR "tirbovis made ${MAPPE}/${navn}")
  endif()
endforeach()
