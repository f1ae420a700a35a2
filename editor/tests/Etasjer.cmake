# The editor's folders are its floors, lowest first. A file may include
# headers of its own folder and of the folders below it, never above; a
# folder's sub-folders (web/dialoger, draw/gh ...) are part of it. Tests and
# benchmarks are not counted.
#   cmake -DEDITOR=<the editor folder> -P Etasjer.cmake
set(etasjene kjerne ui draw layers web files view gavlo topo checks dialogs print app)

set(rang 0)
foreach(etasje IN LISTS etasjene)
  file(GLOB_RECURSE hoder RELATIVE ${EDITOR}/${etasje} ${EDITOR}/${etasje}/*.h)
  foreach(h IN LISTS hoder)
    if(NOT h MATCHES "(^|/)(tests|bench)/")
      get_filename_component(navn ${h} NAME)
      set("etasje_${navn}" ${etasje})
      set("rang_${navn}" ${rang})
    endif()
  endforeach()
  math(EXPR rang "${rang} + 1")
endforeach()

set(feil "")
set(rang 0)
foreach(etasje IN LISTS etasjene)
  file(GLOB_RECURSE filer ${EDITOR}/${etasje}/*.h ${EDITOR}/${etasje}/*.cpp)
  foreach(fil IN LISTS filer)
    file(RELATIVE_PATH navn ${EDITOR} ${fil})
    if(navn MATCHES "(^|/)(tests|bench)/")
      continue()
    endif()
    file(STRINGS ${fil} linjer REGEX "^#include \"[^\"]+\"")
    foreach(linje IN LISTS linjer)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" h "${linje}")
      if(DEFINED "rang_${h}" AND "${rang_${h}}" GREATER rang)
        string(APPEND feil "  ${navn} includes ${h} from ${etasje_${h}}/\n")
      endif()
    endforeach()
  endforeach()
  math(EXPR rang "${rang} + 1")
endforeach()

if(feil)
  message(FATAL_ERROR "Includes that point upwards:\n${feil}")
endif()
