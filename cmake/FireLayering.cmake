# Layering checks made when the build is configured.
#
# fire_forbid_widgets(target): the target must not link Qt Widgets, directly or through any
# library it links. Libraries of logic that needs no window say so with this, and a change
# that pulls a widget library into them fails at configure time instead of going unnoticed.
# fire_forbid_gui(target): stricter, for what runs without a display at all (the form-page
# engine and pages, the reference server): no Qt GUI module of any kind (Gui, Widgets, print
# support, OpenGL, SVG, ...), directly or through any library it links; Qt Core is allowed.
# The checks run at the end of the configure step, when every target is known.

function(_fire_collect_links item out_var)
  set(seen ${${out_var}})
  if(item IN_LIST seen)
    return()
  endif()
  list(APPEND seen "${item}")
  set(${out_var} ${seen} PARENT_SCOPE)
  if(NOT TARGET "${item}")
    return()
  endif()
  get_target_property(aliased "${item}" ALIASED_TARGET)
  if(aliased)
    _fire_collect_links("${aliased}" seen)
    set(${out_var} ${seen} PARENT_SCOPE)
    return()
  endif()
  get_target_property(type "${item}" TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own "${item}" LINK_LIBRARIES)
    if(own)
      list(APPEND links ${own})
    endif()
  endif()
  get_target_property(iface "${item}" INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  foreach(link IN LISTS links)
    # $<LINK_ONLY:x> and similar wrappers: look at what they name.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link MATCHES "^\\$<")
      continue()
    endif()
    _fire_collect_links("${link}" seen)
  endforeach()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

function(_fire_check_no_widgets target)
  set(seen "")
  _fire_collect_links(${target} seen)
  foreach(name IN ITEMS Qt6::Widgets Qt::Widgets)
    if(name IN_LIST seen)
      message(FATAL_ERROR "${target} must not link a widget library, but it reaches ${name}")
    endif()
  endforeach()
endfunction()

function(_fire_check_no_gui target)
  set(seen "")
  _fire_collect_links(${target} seen)
  foreach(name IN LISTS seen)
    if(name MATCHES "^Qt6?::(Gui|Widgets|PrintSupport|OpenGL|OpenGLWidgets|Svg|SvgWidgets|Quick|Qml|Pdf)$")
      message(FATAL_ERROR "${target} must not link a Qt GUI module, but it reaches ${name}")
    endif()
  endforeach()
endfunction()

function(fire_forbid_gui target)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _fire_check_no_gui [[${target}]])")
endfunction()

function(fire_forbid_widgets target)
  # A deferred call reads its arguments when it runs: write the name into it now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _fire_check_no_widgets [[${target}]])")
endfunction()
