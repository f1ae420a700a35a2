# tirbovis --endre on files without a curve: a GML document of points alone
# has one of them changed and written back (exit 0); a plain XML document
# without features and a ZOZO file of a head alone have nothing to change,
# which tirbovis says, naming the file, with exit 1. The same points in
# UTF-16 (little and big endian) are changed and found changed in their own
# set (as the document says, with or without a byte-order mark).
file(REMOVE_RECURSE ${MAPPE})
file(MAKE_DIRECTORY ${MAPPE})
file(WRITE ${MAPPE}/Punkter.gml [=[<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app" gml:id="c1">
  <gml:featureMember>
    <app:Varde gml:id="v1">
      <app:navn>Varden</app:navn>
      <app:posisjon><gml:Point gml:id="vp1" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>600000.5 6600000.5</gml:pos></gml:Point></app:posisjon>
    </app:Varde>
  </gml:featureMember>
</gml:FeatureCollection>
]=])
file(READ ${MAPPE}/Punkter.gml punkter)
string(REPLACE "encoding=\"UTF-8\"" "encoding=\"UTF-16\"" u16 "${punkter}")
file(WRITE ${MAPPE}/u16.txt "${u16}")
# With the byte-order mark of little endian, and big endian without one.
foreach(orden LE BE)
  set(til UTF-16BE)
  if(orden STREQUAL "LE")
    set(til UTF-16)
  endif()
  execute_process(COMMAND iconv -f UTF-8 -t ${til} ${MAPPE}/u16.txt OUTPUT_FILE ${MAPPE}/Punkter16${orden}.gml
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "iconv to ${til} failed")
  endif()
endforeach()
file(WRITE ${MAPPE}/Tom.xml [=[<?xml version="1.0" encoding="UTF-8"?>
<katalog xmlns="urn:example:katalog">
  <tittel>Ingen bøker</tittel>
</katalog>
]=])
file(WRITE ${MAPPE}/Hode.sos ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 100 100\r\n.SLUTT\r\n")

function(kjor fil forventet)
  cmake_parse_arguments(A "" "" "UT;FEIL" ${ARGN})
  execute_process(COMMAND ${TIRBOVIS} --endre ${MAPPE}/${fil} RESULT_VARIABLE rc OUTPUT_VARIABLE ut
                  ERROR_VARIABLE feil TIMEOUT 120)
  if(NOT rc EQUAL ${forventet})
    message(FATAL_ERROR "tirbovis --endre ${fil}: exit ${rc}, not ${forventet}\n${ut}\n${feil}")
  endif()
  foreach(tekst ${A_UT})
    string(FIND "${ut}" "${tekst}" funnet)
    if(funnet LESS 0)
      message(FATAL_ERROR "tirbovis --endre ${fil}: not \"${tekst}\"\n${ut}\n${feil}")
    endif()
  endforeach()
  foreach(tekst ${A_FEIL})
    string(FIND "${feil}" "${tekst}" funnet)
    if(funnet LESS 0)
      message(FATAL_ERROR "tirbovis --endre ${fil}: not \"${tekst}\" on its error output\n${ut}\n${feil}")
    endif()
  endforeach()
endfunction()

kjor(Punkter.gml 0 UT "Endrer .PUNKT 1: i " "Skrevet tilbake som GML: Punkter.gml, med endringen"
     "..INFO Endret av tirbovis")
foreach(orden LE BE)
  kjor(Punkter16${orden}.gml 0 UT "Skrevet tilbake som GML: Punkter16${orden}.gml, med endringen"
       "..INFO Endret av tirbovis")
endforeach()
kjor(Tom.xml 1 FEIL "Tom.xml har ingen gruppe å endre (dokumentet har ingen objekter)")
kjor(Hode.sos 1 FEIL "Hode.sos har ingen gruppe å endre\n")
# The files themselves are not touched: --endre works on copies.
file(READ ${MAPPE}/Tom.xml tom)
string(FIND "${tom}" "Ingen bøker" funnet)
if(funnet LESS 0)
  message(FATAL_ERROR "Tom.xml changed:\n${tom}")
endif()
message(STATUS "tirbovis --endre tells why it changes nothing")
