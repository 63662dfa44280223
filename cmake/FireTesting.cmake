# GoogleTest programs as CTest runs them.
#
# A test that calls GTEST_SKIP (no second file system, no reader, ...) must show in CTest's
# summary as skipped, not as passed. GoogleTest marks it "[  SKIPPED ]"; every test found by
# gtest_discover_tests gets a SKIP_REGULAR_EXPRESSION for that mark. Done here, once, by
# wrapping gtest_discover_tests, so that every test folder gets it without repeating it.
include(GoogleTest)

function(gtest_discover_tests target)
  set(args ${ARGN})
  list(FIND args PROPERTIES at)
  if(at EQUAL -1)
    list(APPEND args PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  else()
    math(EXPR after "${at} + 1")
    list(INSERT args ${after} SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
  _gtest_discover_tests(${target} ${args})
endfunction()
