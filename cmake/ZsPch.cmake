# Shared precompiled headers. Every batch reads the standard library, the
# tests GoogleTest and the editor's targets Qt's widgets: seconds of parsing
# each time. Each set of targets that compiles with the same flags (tests or
# not, Qt or not, PIE or PIC, hidden symbols or not) uses one header,
# precompiled once by a small target of its own. A header that the compiler
# cannot use with a target's flags fails that target's compile (GCC's
# -Winvalid-pch under -Werror, clang's own check), so a wrong set shows.
# Targets with compile options of their own (floating-point rules...), with
# precompiled headers of their own, or with C sources keep none, and so do a
# few with GCC (ZS_PCH_GCC_TEXT below).
option(ZS_PCH "Precompile the common headers, shared by the targets of the same flags" ON)

set(ZS_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set>
  <sstream> <stdexcept> <string> <string_view> <system_error> <thread> <utility> <vector>)
set(ZS_PCH_TEST <gtest/gtest.h>)
set(ZS_PCH_QT
  <QtCore/QObject> <QtCore/QString> <QtCore/QTimer> <QtGui/QImage> <QtGui/QKeyEvent> <QtGui/QPainter>
  <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox> <QtWidgets/QDialog>
  <QtWidgets/QGridLayout> <QtWidgets/QGroupBox> <QtWidgets/QHBoxLayout> <QtWidgets/QLabel>
  <QtWidgets/QLineEdit> <QtWidgets/QListWidget> <QtWidgets/QPushButton> <QtWidgets/QRadioButton>
  <QtWidgets/QTreeWidget> <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>)

# GCC 12 leaves out of a precompiled header the diagnostic pragmas by which
# the standard library silences its own false -Warray-bounds and
# -Wstringop-overflow in string code; optimised, they come back where that
# code is inlined. The targets where they do read the headers as text (no
# warning is turned off anywhere: the header can only add such warnings). A
# new one shows as such a warning in <bits/char_traits.h>: add its target.
set(ZS_PCH_GCC_TEXT ZsQueryXMLVisitor ZsCommunicationLibrary DRGdmAttributes KovlaGavlo)

# _zs_pch_names(<out> <links>...): the names that a list of links gives
# its user's compiles. Names inside other generator expressions count too: a
# library linked only under a condition decides the flags where it holds.
function(_zs_pch_names out)
  string(REGEX REPLACE "\\$<LINK_ONLY:[^>]*>" "" links "${ARGN}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_.+:-]*" names "${links}")
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# _zs_pch_usage(<dep>): sets the global properties ZS_PCH_QT_<dep> (its
# users compile against Qt) and ZS_PCH_OPTS_<dep> (it hands its users compile
# options), through what it links publicly.
function(_zs_pch_usage dep)
  get_property(done GLOBAL PROPERTY ZS_PCH_QT_${dep} SET)
  if(done)
    return()
  endif()
  # Set before the walk: libraries that name each other end it.
  set_property(GLOBAL PROPERTY ZS_PCH_QT_${dep} FALSE)
  set_property(GLOBAL PROPERTY ZS_PCH_OPTS_${dep} FALSE)
  set(qt FALSE)
  set(opts FALSE)
  if(dep MATCHES "^Qt6::")
    set(qt TRUE)
  elseif(TARGET ${dep})
    get_target_property(imported ${dep} IMPORTED)
    if(NOT imported)
      get_target_property(iface ${dep} INTERFACE_LINK_LIBRARIES)
      if(iface)
        _zs_pch_through(qt opts ${dep} ${iface})
      endif()
      get_target_property(iface_opts ${dep} INTERFACE_COMPILE_OPTIONS)
      if(iface_opts)
        set(opts TRUE)
      endif()
    endif()
  endif()
  set_property(GLOBAL PROPERTY ZS_PCH_QT_${dep} ${qt})
  set_property(GLOBAL PROPERTY ZS_PCH_OPTS_${dep} ${opts})
endfunction()

# _zs_pch_through(<qt> <opts> <self> <links>...): whether the links (but
# <self>) bring their user's compiles Qt, or compile options.
function(_zs_pch_through qt_out opts_out self)
  set(qt FALSE)
  set(opts FALSE)
  _zs_pch_names(names ${ARGN})
  foreach(dep IN LISTS names)
    if(NOT dep STREQUAL self)
      _zs_pch_usage(${dep})
      get_property(dep_qt GLOBAL PROPERTY ZS_PCH_QT_${dep})
      get_property(dep_opts GLOBAL PROPERTY ZS_PCH_OPTS_${dep})
      if(dep_qt)
        set(qt TRUE)
      endif()
      if(dep_opts)
        set(opts TRUE)
      endif()
    endif()
  endforeach()
  set(${qt_out} ${qt} PARENT_SCOPE)
  set(${opts_out} ${opts} PARENT_SCOPE)
endfunction()

# _zs_pch_donor(<name> <test> <qt> <pie> <hidden>): the target that makes the
# header for one set of flags.
function(_zs_pch_donor name test qt pie hidden)
  if(TARGET ${name})
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/zs_pch/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Only here so that the precompiled header is made.\n")
  endif()
  add_library(${name} OBJECT ${src})
  set(headers ${ZS_PCH_STD})
  if(test)
    list(APPEND headers ${ZS_PCH_TEST})
    target_compile_options(${name} PRIVATE ${ZS_TEST_COMPILE_OPTIONS})
    target_link_libraries(${name} PRIVATE GTest::gtest)
  endif()
  if(qt)
    # Qt's flags as the editor's Qt library hands them on; linking that
    # library itself would make it wait for its own header.
    find_package(Qt6 REQUIRED COMPONENTS Widgets Gui PrintSupport)
    list(APPEND headers ${ZS_PCH_QT})
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Gui Qt6::PrintSupport)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:platform_qt,INTERFACE_COMPILE_DEFINITIONS>)
  endif()
  if(pie)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIE)
  endif()
  if(hidden)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# _zs_pch_targets(<dir> <out>): the targets of a folder and its sub-folders.
function(_zs_pch_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _zs_pch_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# zs_precompile_headers(): gives every target that can take one its shared
# header; called once, after every folder is added.
function(zs_precompile_headers)
  if(NOT ZS_PCH OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return()
  endif()
  _zs_pch_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
    get_target_property(reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(sources ${target} SOURCES)
    if(own_pch OR reuse OR sources MATCHES "\\.c(;|$)")
      continue()
    endif()
    get_target_property(test ${target} ZS_TEST_PROGRAM)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND target IN_LIST ZS_PCH_GCC_TEXT)
      continue()
    endif()
    # The target's options beyond its folder's.
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(dir ${target} SOURCE_DIR)
    get_property(dir_options DIRECTORY ${dir} PROPERTY COMPILE_OPTIONS)
    if(options)
      list(REMOVE_ITEM options ${dir_options})
    endif()
    if(options AND NOT (test AND options STREQUAL ZS_TEST_COMPILE_OPTIONS))
      continue()
    endif()
    # What the target links, privately or not, gives its compiles their flags.
    get_target_property(links ${target} LINK_LIBRARIES)
    set(qt FALSE)
    set(opts FALSE)
    if(links)
      _zs_pch_through(qt opts ${target} ${links})
    endif()
    if(opts)
      continue()
    endif()
    # Qt makes its programs position-independent code (-fPIC) as well.
    set(pie FALSE)
    if(type STREQUAL "EXECUTABLE" AND NOT qt)
      set(pie TRUE)
    endif()
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    get_target_property(inlines ${target} VISIBILITY_INLINES_HIDDEN)
    set(hidden FALSE)
    if(visibility STREQUAL "hidden")
      if(NOT inlines)
        continue()
      endif()
      set(hidden TRUE)
    endif()
    set(donor zs_pch)
    foreach(flag test qt pie hidden)
      if(${flag})
        string(APPEND donor _${flag})
      endif()
    endforeach()
    _zs_pch_donor(${donor} "${test}" ${qt} ${pie} ${hidden})
    set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${donor})
  endforeach()
endfunction()
