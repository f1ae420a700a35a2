# Installation: one program folder under the prefix, as the suite's programs
# expect it (they find their data beside themselves): the programs, every
# shared library of the suite (the national transformation library in
# RVTRANS/), the map-sheet tables, the draw-rule defaults, the quality-control
# product (pruvik/), the client texts, the symbol folder Bds/ and the updater
# in Oppdatering/ (its archiver is the system's 7-Zip). Beside it: launchers in bin/, the desktop
# entry of Kovla with its icon, and the MIME type of ZOZO files.
#
# The default prefix is the user's own (~/.local), so that the updater, which
# replaces files in its program folder, can do its work; a system prefix
# (/opt/ZozoSkimra, /usr/local) works too, and there the updater says that it
# needs write access. Only the updater writes into the program folder; user
# data stay in the XDG folders.
#
# Included at the end of the top CMakeLists.txt, when every target exists.

set(zs_prog ${ZS_INSTALL_PROGRAMMAPPE})

# Every shared library of the suite outside the test and benchmark folders
# (their doubles and stubs stay in the build tree).
function(zs_suite_libraries dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    if(NOT sub MATCHES "/(tests|bench|testpeer)(/|$)")
      zs_suite_libraries(${sub} more)
      list(APPEND found ${more})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The programs a user runs; the updater goes to Oppdatering/ (its output
# folder says where).
set(zs_programs Kovla kxOppdater Kalibrat VelmarTest kxByttOrd)

# A target lands in the program folder's sub-folder that its output folder
# is in the build tree's bin/, and finds the suite's libraries from there.
function(zs_install_in_program_folder target kind)
  get_target_property(out ${target} ${kind}_OUTPUT_DIRECTORY)
  set(sub "")
  if(out)
    file(RELATIVE_PATH sub ${CMAKE_BINARY_DIR}/bin ${out})
  endif()
  set(rpath "$ORIGIN")
  # A program with copies of its own of the suite's libraries (the updater)
  # finds them beside itself only.
  get_target_property(egne ${target} ZS_EGNE_BIBLIOTEK)
  if(sub AND NOT egne)
    file(RELATIVE_PATH up ${out} ${CMAKE_BINARY_DIR}/bin)
    set(rpath "$ORIGIN;$ORIGIN/${up}")
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
  install(TARGETS ${target} RUNTIME DESTINATION ${zs_prog}/${sub} LIBRARY DESTINATION ${zs_prog}/${sub})
  if(egne)
    install(TARGETS ${egne} LIBRARY DESTINATION ${zs_prog}/${sub})
  endif()
endfunction()

# Everything an install takes, built (the install test waits for it).
add_custom_target(zs_installerbart)
zs_suite_libraries(${CMAKE_SOURCE_DIR} zs_libraries)
foreach(lib IN LISTS zs_libraries)
  zs_install_in_program_folder(${lib} LIBRARY)
  add_dependencies(zs_installerbart ${lib})
endforeach()
foreach(prog IN LISTS zs_programs)
  if(TARGET ${prog})
    zs_install_in_program_folder(${prog} RUNTIME)
    add_dependencies(zs_installerbart ${prog})
  endif()
endforeach()

# The data the programs read from their folder.
install(FILES
  ${CMAKE_SOURCE_DIR}/transform/Dunsel/data/N50Kartblad.txt
  ${CMAKE_SOURCE_DIR}/transform/Dunsel/data/N50Ramme.txt
  ${CMAKE_SOURCE_DIR}/transform/Dunsel/data/N50Spesialblad.txt
  ${CMAKE_SOURCE_DIR}/editor/draw/data/StandardTegning.Def
  ${CMAKE_SOURCE_DIR}/editor/draw/data/StandardTegning.Pal
  DESTINATION ${zs_prog})
# The sample's draw rules: the editor's default layers draw by them when
# KOVLA_TEGNEREGLER names no others.
install(FILES ${CMAKE_SOURCE_DIR}/sample/Eksempel.kom DESTINATION ${zs_prog})
# The overview map of the sample area, which the start puts in the temporary
# folder and "Åpne WFS" and "WMS-bakgrunn" open when no file is open.
install(FILES ${CMAKE_SOURCE_DIR}/editor/app/data/Oversikt.sos DESTINATION ${zs_prog}/KartTjenester/Oversikt
        RENAME Oversikt.sos_original)
# The image-service list the start merges into the user's own (the standard
# variant: the install has no PROFF folder).
install(FILES ${CMAKE_SOURCE_DIR}/editor/web/data/TjenesterKartbilde.lst_standard
        DESTINATION ${zs_prog}/KartTjenester/Param)
file(GLOB zs_client_texts ${CMAKE_SOURCE_DIR}/zirk/ui/ZsClientUI/lang/ZsClientRC_*.res)
install(FILES ${zs_client_texts} DESTINATION ${zs_prog})
install(DIRECTORY DESTINATION ${zs_prog}/Bds)
# The installed version, as the updater keeps it after an update.
install(CODE "set(zs_versjonsfil \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${zs_prog}/Oppdatering/Versjon.json\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/installasjon/versjon.cmake)
# Launchers: links to the programs, which find their folder through the link.
cmake_path(RELATIVE_PATH zs_prog BASE_DIRECTORY bin OUTPUT_VARIABLE zs_from_bin)
foreach(pair Kovla:kovla Kalibrat:kalibrat VelmarTest:velmartest kxByttOrd:kxbyttord)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 prog)
  list(GET pair 1 name)
  if(TARGET ${prog})
    install(CODE "
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
      file(REMOVE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${name}\")
      file(CREATE_LINK \"${zs_from_bin}/${prog}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${name}\" SYMBOLIC)
      message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${name} -> ${zs_from_bin}/${prog}\")")
  endif()
endforeach()

# The desktop entry (its program named with the prefix of this install), the
# icon and the MIME type of ZOZO files; the desktop's caches are brought up to
# date when the tools are there and the install is not staged (DESTDIR).
set(zs_inst ${CMAKE_SOURCE_DIR}/cmake/installasjon)
install(FILES ${CMAKE_SOURCE_DIR}/editor/app/ikon/kovla.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/editor/app/ikon/kovla.png DESTINATION share/icons/hicolor/256x256/apps)
install(FILES ${zs_inst}/zozoskimra-zozo.xml DESTINATION share/mime/packages)
install(CODE "
  set(ZS_KOVLA \"\${CMAKE_INSTALL_PREFIX}/${zs_prog}/Kovla\")
  configure_file(\"${zs_inst}/kovla.desktop.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/kovla.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/kovla.desktop\")
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(zs_mime update-mime-database)
    if(zs_mime)
      execute_process(COMMAND \${zs_mime} \"\${CMAKE_INSTALL_PREFIX}/share/mime\")
    endif()
    find_program(zs_desktop update-desktop-database)
    if(zs_desktop)
      execute_process(COMMAND \${zs_desktop} \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
    endif()
  endif()")
