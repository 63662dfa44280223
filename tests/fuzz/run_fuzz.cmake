# Builds the decoder's fuzz target with clang and runs it for a bounded time.
# Called by ctest: cmake -DCLANGXX=... -DSOURCE_DIR=... -DWORK_DIR=... -DSECONDS=... -P run_fuzz.cmake
file(MAKE_DIRECTORY "${WORK_DIR}/corpus")
execute_process(
  COMMAND "${CLANGXX}" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
          -I${SOURCE_DIR}/platform/wire/include
          ${SOURCE_DIR}/platform/wire/message.cpp ${SOURCE_DIR}/platform/wire/errors.cpp
          ${SOURCE_DIR}/platform/wire/cbor.cpp
          ${SOURCE_DIR}/tests/fuzz/fuzz_wire.cpp -o "${WORK_DIR}/fuzz_wire"
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the fuzz target did not build")
endif()
execute_process(
  COMMAND "${WORK_DIR}/fuzz_wire" -max_total_time=${SECONDS} -max_len=4096 -timeout=5
          -dict=${SOURCE_DIR}/tests/fuzz/wire.dict "${WORK_DIR}/corpus"
  RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a failing input (see above)")
endif()
