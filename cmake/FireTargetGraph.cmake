# What a target reaches through its links, for the checks and choices made when the build is
# configured.
#
# _fire_reachable(<item> <mode> <var>): appends to the list <var> the item and every target and
# library it reaches, each once (what <var> holds already is not walked again). Aliases are
# followed to the target they name; generator expressions other than $<LINK_ONLY:...> are passed
# over.
#   LINK     everything the item's link line can reach: its own links and what it passes on to
#            its users, $<LINK_ONLY:...> included (the layering checks).
#   COMPILE  what the item's sources compile with: its own links, and from there only what each
#            passes on to its users; a library linked privately below the item, and
#            $<LINK_ONLY:...>, reach only the link line (the precompiled-header families).
include_guard(GLOBAL)

function(_fire_reachable item mode out_var)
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
    _fire_reachable("${aliased}" ${mode} seen)
    set(${out_var} ${seen} PARENT_SCOPE)
    return()
  endif()
  get_target_property(type "${item}" TYPE)
  set(links "")
  if(NOT mode STREQUAL "USAGE" AND NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(own "${item}" LINK_LIBRARIES)
    if(own)
      list(APPEND links ${own})
    endif()
  endif()
  if(NOT mode STREQUAL "COMPILE")
    get_target_property(iface "${item}" INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
  endif()
  # Below the item, COMPILE follows only what a library passes on to its users.
  set(next ${mode})
  if(mode STREQUAL "COMPILE")
    set(next USAGE)
  endif()
  foreach(link IN LISTS links)
    if(mode STREQUAL "LINK")
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    endif()
    if(link MATCHES "^\\$<")
      continue()
    endif()
    _fire_reachable("${link}" ${next} seen)
  endforeach()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()
