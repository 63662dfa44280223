# Builds the page-data fuzz target with clang against QtCore and runs it for a bounded time.
# Called by ctest: cmake -DCLANGXX=... -DSOURCE_DIR=... -DWORK_DIR=... -DSECONDS=...
#                        -DQT_INCLUDES=a|b|c -DQT_CORE=/path/libQt6Core.so -P run_fuzz_pagedata.cmake
file(MAKE_DIRECTORY "${WORK_DIR}/corpus")
string(REPLACE "|" ";" includes "${QT_INCLUDES}")
set(include_flags)
foreach(dir IN LISTS includes)
  list(APPEND include_flags "-I${dir}")
endforeach()
execute_process(
  COMMAND "${CLANGXX}" -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
          ${include_flags} -I${SOURCE_DIR}/declarations/ebook/include -I${SOURCE_DIR}/platform/text/include
          -I${SOURCE_DIR}/platform/text/qt/include
          ${SOURCE_DIR}/declarations/ebook/src/ebookpagedata.cpp ${SOURCE_DIR}/platform/text/qt/commatext.cpp
          ${SOURCE_DIR}/tests/fuzz/fuzz_pagedata.cpp "${QT_CORE}" -o "${WORK_DIR}/fuzz_pagedata"
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the fuzz target did not build")
endif()
execute_process(
  COMMAND "${WORK_DIR}/fuzz_pagedata" -max_total_time=${SECONDS} -max_len=2048 -timeout=5
          -dict=${SOURCE_DIR}/tests/fuzz/pagedata.dict "${WORK_DIR}/corpus"
  RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a failing input (see above)")
endif()
