# Helpers that give every library, test and benchmark the same shape.
include(GenerateExportHeader)

# zs_shared_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library with hidden visibility. Its export header is <name>_export.h
# with the macro <NAME>_EXPORT; public headers are found by file name through
# the folder of the CMakeLists that declares it.
function(zs_shared_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  string(TOUPPER ${name} upper)
  generate_export_header(${name}
    EXPORT_MACRO_NAME ${upper}_EXPORT
    EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/${name}_export.h)
  target_include_directories(${name} PUBLIC
    ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# zs_static_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static, position-independent library.
function(zs_static_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# The test code itself builds for speed of building: -O2 on assertion-heavy
# test files costs a third of their compile time and buys nothing. The code
# under test keeps the build's optimisation.
set(ZS_TEST_COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Og>)

# zs_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s] [COST s] [PROPERTIES p v ...])
# A GoogleTest program whose cases CTest lists one by one. Its main
# (tests/TestMain.cpp, unless it has one of its own) runs it under the
# locale of the environment. Tests run in their
# build folder; fixtures are found through ZS_TESTDATA (the folder's testdata/).
# PROPERTIES are further test properties of every case (FIXTURES_REQUIRED ...).
# A program in ZS_WHOLE_TESTS (below) is one CTest entry instead, run whole,
# with ARGS (--gtest_shuffle: no case may lean on what another left behind).
# COST is the seconds one entry takes, as measured: a fresh build tree has no
# times of CTest's own, and without it CTest would start the longest entries
# last, leaving the other cores idle at the end while they run.
function(zs_test name)
  if(NOT ZS_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT;COST" "SOURCES;LIBS;LABELS;PROPERTIES;ARGS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest zs_test_main GTest::gmock)
  target_compile_options(${name} PRIVATE ${ZS_TEST_COMPILE_OPTIONS})
  set_target_properties(${name} PROPERTIES ZS_TEST_PROGRAM ON)
  # tests/ may have a CMakeLists of its own or be listed by the library's.
  get_filename_component(here ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(here STREQUAL "tests")
    get_filename_component(libdir ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  else()
    set(libdir ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_compile_definitions(${name} PRIVATE
    ZS_TESTDATA="${libdir}/testdata"
    ZS_BINDIR="${CMAKE_BINARY_DIR}/bin")
  # An empty LABELS value would be lost on the way and shift the pairs.
  set(props TIMEOUT ${ARG_TIMEOUT} ${ARG_PROPERTIES})
  # Under the sanitizers the programs a test starts leave out the same leaks.
  set(lsan "")
  if(ZS_SANITIZE)
    set(lsan ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:suppressions=${ZS_LSAN_SUPPRESSIONS_FILE}")
    list(APPEND props ${lsan})
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_COST)
    list(APPEND props COST ${ARG_COST})
  endif()
  if(name IN_LIST ZS_WHOLE_TESTS)
    # The whole program's limit: its cases' limit is for one case; the
    # sanitizer build runs several times slower.
    add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # The labels apart: expanded into the pairs, a list of them would split.
    set(whole TIMEOUT 1800 ${ARG_PROPERTIES} ${lsan})
    if(ARG_COST)
      list(APPEND whole COST ${ARG_COST})
    endif()
    set_tests_properties(${name} PROPERTIES ${whole})
    if(ARG_LABELS)
      set_property(TEST ${name} PROPERTY LABELS ${ARG_LABELS})
    endif()
    return()
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${props})
endfunction()

# Test programs that CTest runs whole, as one entry: quick programs of many
# cases, where starting a process per case cost a hundred times the cases
# themselves. Each passes whole in one process; a program goes here only
# when it does. The others keep one entry per case (long programs, whose
# cases CTest spreads over the cores, and those not yet passing whole).
set(ZS_WHOLE_TESTS
  DRGdmAttributesTest DRGdmCalculateTests DRGdmCheckCommandsTests DRGdmClipExportTests
  DRGdmConvertTests DRGdmEditTests DRGdmExportTests DRGdmFamilyExportTests
  DRGdmInterfaceTests DRGdmSpatialTests DRGdmSurfaceExportTests DRGdmTypeRegistryTests
  DRGdmValidateTests DunselKjerneTest DunselTest KalibratDialogTest KalibratKjerneTest
  KovlaAktGruppeTest KovlaAppQtTest KovlaAppTest KovlaBrukervegTest KovlaDesimalfeltTest
  KovlaDialogMakroTest KovlaDialogerTest
  KovlaFilerBrukervegTest KovlaFilerTest KovlaGHTest KovlaGavloHentTest KovlaGavloKlippTest
  KovlaGavloPekTest KovlaGavloSokTest
  KovlaGavloTest KovlaGavloTjenerTest KovlaGavloVinduTest KovlaGavloVinduTjenerTest
  KovlaGrensesnittTest
  KovlaGruppeDialogTest KovlaHjelpekoordinaterTest KovlaInstallasjonTest
  KovlaKomfilEditorTest KovlaKontrollTest KovlaKontrollveiTest KovlaKvalitetTest
  KovlaLagBrukervegTest
  KovlaLagTest KovlaMaaleTest KovlaMakroDialogTest KovlaMatrikkelManglerTest
  KovlaMatrikkelTest KovlaMatrikkelUtenTest KovlaMatrikkelVinduTest KovlaPanelTest
  KovlaRapportTest KovlaSkjermgrenseTest KovlaTegnBrukervegTest KovlaTegnTest KovlaTegneDialogTest
  KovlaTegningBrukervegTest KovlaTopoOppsettTest
  KovlaTopoTest KovlaTransDllTest KovlaTreeListTest KovlaTreeListViewTest
  KovlaUtskriftTest KovlaUtvalgDialogTest KovlaUtvalgTest KovlaVinduMatrikkelTest KovlaVinduTest
  KovlaVisDialogTest KovlaVisTest KovlaVisningTest KovlaWebDialogTest KovlaWebLagTest
  KovlaWebLevertListeTest KovlaWebObjektinfoTest KovlaWebTest KxOppdaterTest
  KxOppdateringTest PruvikBibliotekTests PruvikTests Rvt2lan1KjerneTest Rvt2lan1Test
  TirboDatafilTest TirboFilTest TirboGeometriObjTest TirboGeometriTest TirboGmlEierTest
  TirboGmlLenkeTest TirboGmlLesTest
  TirboGmlSkjemaTest TirboGmlSkrivTest TirboGmlVarigTest TirboKjerneTest TirboLangStiTest
  TirboLasTest TirboLazPerfTest TirboLazTest
  TirboObjektTest TirboOgrTest TirboSkjemaTest TirboSokTest TirboTegnsettTest
  TirboTekstTest TirboTjenesterTest TirboWebTest TirboXmlTest VelmarBibliotekTest
  VelmarTestBrukervegTest VelmarTestDialogTest VelmarTestKjerneTest ZirkProtobufTests ZsAccessDialogTest ZsAccessTest
  ZsActionModTest ZsActionXMLVisitorTest ZsArchiveGenericVisitorTest ZsArchiveModTest
  ZsArchiveXMLVisitorTest ZsClientCommunicationTest ZsClientEntityTest ZsClientUITest
  ZsCommonTest ZsCommunicationLibraryTest ZsGeodataGenericVisitorTest
  ZsGeodataModGdalTest ZsGeodataModTest ZsGeodataTransformationServicesTest
  ZsGeodataXMLVisitorTest ZsModelXMLDeepTest ZsNameModTest ZsNameServiceAPITest ZsNameXMLVisitorTest
  ZsPortalGenericVisitorTest ZsPortalMapTest ZsPortalModTest ZsPortalXMLVisitorTest
  ZsQueryGenericVisitorTest ZsQueryModTest ZsQueryXMLVisitorTest ZsTicketModTest
  ZsTransformationServicesTest ZsTreeViewerTest ZsTypeRegistryServicesTest
  ZsValidationGeosTest ZsValidationOneCopyTest ZsValidationTest ZsXMLFactoryTest
  ZsgGeometryUtilityGeosTest
  ZsgGeometryUtilityTest hgGeometryTests kxByttOrd_tests platform_base_tests
  platform_qt_tests)

# zs_bench(<name> SOURCES ... [LIBS ...])
# A benchmark program; built with the rest so that it does not rot, run by hand.
function(zs_bench name)
  if(NOT ZS_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# zs_add_subfolders(<folder>...): adds each sub-folder that has a CMakeLists.txt.
# Folders that hold several deliverables (zirk/models, transform ...) use it, so
# that libraries can be added one by one.
function(zs_add_subfolders)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
