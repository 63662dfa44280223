# Builds a fuzz target with clang and runs it for a bounded time. Lists are separated by "|".
# Called by ctest: cmake -DCLANGXX=... -DTARGET=name -DSOURCES=a.cpp|b.cpp -DINCLUDES=dir|dir
#                        [-DLIBRARIES=lib|lib] [-DPIC=ON] -DDICT=... -DMAX_LEN=... -DWORK_DIR=...
#                        -DSECONDS=... -P run_fuzz.cmake
file(MAKE_DIRECTORY "${WORK_DIR}/corpus")
foreach(list IN ITEMS SOURCES INCLUDES LIBRARIES)
  string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()
set(flags -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
if(PIC)
  list(APPEND flags -fPIC)
endif()
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags "-I${dir}")
endforeach()
execute_process(COMMAND "${CLANGXX}" ${flags} ${SOURCES} ${LIBRARIES} -o "${WORK_DIR}/${TARGET}" RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the fuzz target did not build")
endif()
execute_process(
  COMMAND "${WORK_DIR}/${TARGET}" -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=5 -dict=${DICT}
          "${WORK_DIR}/corpus"
  RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a failing input (see above)")
endif()
