# A component's library, written the same way everywhere.
#
# fire_add_library(<target>
#                  [NO_WIDGETS | NO_GUI | NO_QT]
#                  [HEADERS <header>...]   # public headers, named inside include/<folder>/
#                  [SOURCES <file>...]     # relative to the component's folder, or absolute
#                  [PUBLIC <link>...] [PRIVATE <link>...])
#
# A static library whose public headers sit in include/<folder>/, where <folder> is the
# component's folder from the top of the tree (declarations/editor, library/ui/core), so that
# every include names the folder the header lives in: "declarations/editor/ccmframe.h". Users
# of the library see include/ only; sources and private headers stay in the folder.
# NO_WIDGETS, NO_GUI and NO_QT make the build refuse a change that pulls a widget library, any
# Qt GUI module, or any Qt module into the target (see FireLayering.cmake).
include_guard(GLOBAL)

function(fire_add_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_WIDGETS;NO_GUI;NO_QT" "" "HEADERS;SOURCES;PUBLIC;PRIVATE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "fire_add_library(${target}): unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(headers "")
  foreach(header IN LISTS arg_HEADERS)
    list(APPEND headers "include/${folder}/${header}")
  endforeach()
  add_library(${target} STATIC ${headers} ${arg_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  if(arg_PUBLIC)
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC})
  endif()
  if(arg_PRIVATE)
    target_link_libraries(${target} PRIVATE ${arg_PRIVATE})
  endif()
  if(arg_NO_QT)
    fire_forbid_qt(${target})
  elseif(arg_NO_GUI)
    fire_forbid_gui(${target})
  elseif(arg_NO_WIDGETS)
    fire_forbid_widgets(${target})
  endif()
endfunction()
