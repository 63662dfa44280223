# How long the first build takes: precompiled headers, unity builds and the debug information
# of tests, applied to every target once the whole tree is configured, so that no component's
# CMakeLists.txt has to say anything about it.
#
# Precompiled headers. Every compiled target falls into a family by what it links: plain C++,
# Qt Core, Qt Gui, Qt Widgets, each with or without GoogleTest. A family's system headers (the
# standard library, the Qt classes and GoogleTest) are compiled once, by a small holder target
# of the family's own (fire_pch_<family>), and every target of the family reuses that header
# (REUSE_FROM). A family's holder links what the family links, so its compile flags are those
# of its users: GCC uses a precompiled header only under the flags it was made with, and
# otherwise reads the plain headers (slower, never wrong; -Winvalid-pch says so). Only system
# headers go in: a change to one of our headers recompiles what includes it, not every target.
#
# Unity builds. A target with several C++ files compiles them in batches of
# FIRE_UNITY_BATCH_SIZE, each batch one translation unit: the headers and the inline code they
# instantiate are compiled once a batch instead of once a file. A source file is one batch's
# part, so names at file scope (anonymous namespaces, static functions, macros) must not clash
# with those of the other files of its target. A test file with typed tests compiles on its own.
#
# Debug information. Product code keeps the build type's (-g under RelWithDebInfo: locals and
# types, for a debugger). Tests and benchmarks are built with -g1: function names and line
# tables, enough for every backtrace and sanitizer report to name the test's file and line,
# without the type and variable descriptions that cost a third of compiling a test file.
# Under RelWithDebInfo they are also optimised at -O1 instead of -O2, which takes about a
# quarter less time to compile a test file (FIRE_LIGHT_TEST_OPTIMIZATION); benchmarks are
# measured in a Release build, which keeps the build type's optimisation.
#
# Options (all ON by default): FIRE_PRECOMPILE_HEADERS, FIRE_UNITY_BUILD, FIRE_LIGHT_TEST_DEBUG_INFO,
# FIRE_LIGHT_TEST_OPTIMIZATION (only with FIRE_LIGHT_TEST_DEBUG_INFO).
# A build with FIRE_PRECOMPILE_HEADERS=OFF and FIRE_UNITY_BUILD=OFF compiles every file on its
# own, which shows a file that relies on an include it does not write.
include_guard(GLOBAL)

option(FIRE_PRECOMPILE_HEADERS "Compile the common system headers once per target family" ON)
option(FIRE_UNITY_BUILD "Compile a target's C++ files in batches (unity build)" ON)
option(FIRE_LIGHT_TEST_DEBUG_INFO "Build tests and benchmarks with -g1 instead of full debug information" ON)
option(FIRE_LIGHT_TEST_OPTIMIZATION
       "With FIRE_LIGHT_TEST_DEBUG_INFO, build tests and benchmarks with -O1 under RelWithDebInfo" ON)
set(FIRE_UNITY_BATCH_SIZE 8 CACHE STRING "C++ files in one unity batch")

# ccache caches a compile that uses a precompiled header only when it is told not to insist on
# the header's time stamps and on __DATE__/__TIME__ (which we do not use).
if(FIRE_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache"
   AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "CCACHE_SLOPPINESS")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The system headers of each family, in the order they are included.
set(_fire_pch_std
  <algorithm> <array> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory>
  <optional> <set> <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>)
set(_fire_pch_core
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QMap> <QObject> <QPointer> <QRegularExpression> <QString> <QStringList> <QTemporaryDir> <QTimer>
  <QVariant>)
set(_fire_pch_gui <QColor> <QFont> <QFontMetrics> <QGuiApplication> <QImage> <QKeyEvent> <QPainter>)
set(_fire_pch_widgets
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHeaderView> <QLabel> <QLineEdit>
  <QMenu> <QPlainTextEdit> <QPushButton> <QVBoxLayout> <QWidget>)
set(_fire_pch_test <gtest/gtest.h>)

# Every target defined in dir and below.
function(_fire_targets_below dir out_var)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _fire_targets_below("${sub}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/FireTargetGraph.cmake)

# The family of a target: <qt>[_test][_program], qt one of plain, core, gui, widgets. A plain
# program is position independent as an executable (-fPIE), a plain library as a library
# (-fPIC); Qt makes everything that links it -fPIC.
function(_fire_target_family target out_var)
  set(seen "")
  _fire_reachable(${target} COMPILE seen)
  set(qt plain)
  if("Qt6::Widgets" IN_LIST seen)
    set(qt widgets)
  elseif("Qt6::Gui" IN_LIST seen)
    set(qt gui)
  elseif("Qt6::Core" IN_LIST seen)
    set(qt core)
  endif()
  set(family ${qt})
  foreach(name IN LISTS seen)
    if(name MATCHES "^GTest::")
      string(APPEND family _test)
      break()
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(qt STREQUAL "plain" AND type STREQUAL "EXECUTABLE")
    string(APPEND family _program)
  endif()
  set(${out_var} ${family} PARENT_SCOPE)
endfunction()

# The holder of a family's precompiled header, made when the family is first met.
function(_fire_pch_holder family out_var)
  set(holder fire_pch_${family})
  set(${out_var} ${holder} PARENT_SCOPE)
  if(TARGET ${holder})
    return()
  endif()
  set(headers ${_fire_pch_std})
  set(links "")
  if(family MATCHES "^(core|gui|widgets)")
    list(APPEND headers ${_fire_pch_core})
    list(APPEND links Qt6::Core)
  endif()
  if(family MATCHES "^(gui|widgets)")
    list(APPEND headers ${_fire_pch_gui})
    list(APPEND links Qt6::Gui)
  endif()
  if(family MATCHES "^widgets")
    list(APPEND headers ${_fire_pch_widgets})
    list(APPEND links Qt6::Widgets)
  endif()
  if(family MATCHES "_test")
    list(APPEND headers ${_fire_pch_test})
    list(APPEND links GTest::gtest)
  endif()
  set(source "${CMAKE_BINARY_DIR}/fire_pch/${holder}.cpp")
  if(family MATCHES "_program(_|$)")
    file(CONFIGURE OUTPUT "${source}" CONTENT "int main() { return 0; }\n")
    add_executable(${holder} EXCLUDE_FROM_ALL "${source}")
  else()
    file(CONFIGURE OUTPUT "${source}" CONTENT "// The precompiled header of the ${family} family.\n")
    add_library(${holder} STATIC EXCLUDE_FROM_ALL "${source}")
  endif()
  target_link_libraries(${holder} PRIVATE ${links})
  set_target_properties(${holder} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
  target_precompile_headers(${holder} PRIVATE ${headers})
  if(FIRE_LIGHT_TEST_DEBUG_INFO AND family MATCHES "_(test|light)")
    _fire_light_debug_info(${holder})
  endif()
endfunction()

function(_fire_light_debug_info target)
  target_compile_options(${target} PRIVATE "$<$<AND:$<COMPILE_LANGUAGE:CXX,C>,$<CONFIG:RelWithDebInfo,Debug>>:-g1>")
  if(FIRE_LIGHT_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE "$<$<AND:$<COMPILE_LANGUAGE:CXX,C>,$<CONFIG:RelWithDebInfo>>:-O1>")
  endif()
endfunction()

# A test or benchmark program, or a library only they link: named in tests/ or bench/.
function(_fire_is_test_code target out_var)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
  if(rel MATCHES "^(tests|bench)(/|$)")
    set(${out_var} TRUE PARENT_SCOPE)
  else()
    set(${out_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A test file with typed tests (TYPED_TEST_SUITE) compiles every test once per type it runs
# over: one such file takes longer than a batch of ordinary ones, and in a batch beside other
# typed files it made the longest single step of the build. Each compiles on its own, beside
# its target's batch and the other steps, not after them.
function(_fire_typed_tests_apart target sources)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    if(IS_ABSOLUTE "${source}")
      set(path "${source}")
    else()
      set(path "${dir}/${source}")
    endif()
    if(NOT EXISTS "${path}")
      continue()
    endif()
    file(STRINGS "${path}" typed REGEX "^[ \t]*TYPED_TEST_SUITE" LIMIT_COUNT 1)
    if(typed)
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

function(_fire_speed_up_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(imported OR target MATCHES "^fire_pch_")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(cxx_sources "")
  set(other_sources "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND cxx_sources "${source}")
    elseif(source MATCHES "\\.c$")
      list(APPEND other_sources "${source}")
    endif()
  endforeach()
  if(NOT cxx_sources)
    return()
  endif()

  _fire_is_test_code(${target} test_code)
  if(FIRE_LIGHT_TEST_DEBUG_INFO AND test_code)
    _fire_light_debug_info(${target})
  endif()

  if(FIRE_PRECOMPILE_HEADERS)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    # A target with C files too (a version record) keeps its headers: a reused precompiled
    # header is per language, and the families have none for C.
    if(NOT own AND NOT reuse AND NOT other_sources)
      _fire_target_family(${target} family)
      # Light debug information is part of a test family's flags; test code that links no
      # GoogleTest (benchmarks, helpers) keeps a family of its own for it.
      if(FIRE_LIGHT_TEST_DEBUG_INFO AND test_code AND NOT family MATCHES "_test")
        string(APPEND family _light)
      endif()
      _fire_pch_holder(${family} holder)
      set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${holder})
    endif()
  endif()

  if(FIRE_UNITY_BUILD)
    list(LENGTH cxx_sources count)
    if(count GREATER 1)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${FIRE_UNITY_BATCH_SIZE})
      if(test_code)
        _fire_typed_tests_apart(${target} "${cxx_sources}")
      endif()
      # In a batch every file but the batch's own is an included one, and GCC takes a test
      # fixture in a file's anonymous namespace for a header's type leaking out of it.
      target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>")
    endif()
  endif()
endfunction()

function(_fire_speed_up_build)
  _fire_targets_below("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    _fire_speed_up_target(${target})
  endforeach()
endfunction()

# After every component has added its targets.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _fire_speed_up_build)
