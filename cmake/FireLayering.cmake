# Layering checks made when the build is configured.
#
# fire_forbid_widgets(target): the target must not link Qt Widgets, directly or through any
# library it links. Libraries of logic that needs no window say so with this, and a change
# that pulls a widget library into them fails at configure time instead of going unnoticed.
# fire_forbid_gui(target): stricter, for what runs without a display at all (the form-page
# engine and pages, the reference server): no Qt GUI module of any kind (Gui, Widgets, print
# support, OpenGL, SVG, ...), directly or through any library it links; Qt Core is allowed.
# fire_forbid_qt(target): strictest, for code the reference server and the client share or
# that stands on its own (the codec, the wire format, the spreadsheet files, the server's
# core): no Qt module at all.
# The checks run at the end of the configure step, when every target is known.

include(${CMAKE_CURRENT_LIST_DIR}/FireTargetGraph.cmake)

# A target that reaches a Qt module whose name matches pattern is refused, naming the module.
# Every refused target is reported before the configure step fails.
function(_fire_check_links target pattern what)
  set(seen "")
  _fire_reachable(${target} LINK seen)
  foreach(name IN LISTS seen)
    if(name MATCHES "${pattern}")
      message(SEND_ERROR "${target} must not link ${what}, but it reaches ${name}")
      return()
    endif()
  endforeach()
endfunction()

# A deferred call reads its arguments when it runs: write them into it now.
function(_fire_defer_check target pattern what)
  if(NOT TARGET "${target}")
    message(FATAL_ERROR "layering check of ${target}: no such target (declare the check after it)")
  endif()
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _fire_check_links [[${target}]] [[${pattern}]] [[${what}]])")
endfunction()

function(fire_forbid_widgets target)
  _fire_defer_check(${target} "^Qt6?::Widgets$" "a widget library")
endfunction()

function(fire_forbid_gui target)
  _fire_defer_check(${target} "^Qt6?::(Gui|Widgets|PrintSupport|OpenGL|OpenGLWidgets|Svg|SvgWidgets|Quick|Qml|Pdf)$"
                    "a Qt GUI module")
endfunction()

function(fire_forbid_qt target)
  _fire_defer_check(${target} "^Qt6?::" "a Qt module")
endfunction()
