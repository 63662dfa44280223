# Configures the layering project (project/) with one case and checks the answer: the clean
# case configures; every other case is refused with each message it expects (a list joined
# by "|"), and the configure step fails.
#   cmake -DCASE=<name> -DEXPECTED=<messages> -DBINARY=<dir> -DMODULE=<FireLayering.cmake>
#         -DGENERATOR=<generator> -DMAKE_PROGRAM=<program> -DC_COMPILER=<compiler> -P run_case.cmake
file(REMOVE_RECURSE "${BINARY}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${CMAKE_CURRENT_LIST_DIR}/project" -B "${BINARY}" -G "${GENERATOR}"
          "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_C_COMPILER=${C_COMPILER}"
          "-DFIRE_LAYERING_MODULE=${MODULE}" "-DFIRE_LAYERING_CASE=${CASE}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
# CMake wraps long messages over several indented lines.
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(EXPECTED STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "case ${CASE} must configure, but it was refused:\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "case ${CASE} configured, but must be refused:\n${output}")
endif()
string(REPLACE "|" ";" expected "${EXPECTED}")
foreach(message IN LISTS expected)
  string(FIND "${flat}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "case ${CASE} was refused without \"${message}\":\n${output}")
  endif()
endforeach()
