# A deliverable of the driver set: a shared library loaded by file name at run time, written
# into the driver directory without the "lib" prefix, exporting only what it marks QD_EXPORT.
function(qd_add_module target file_name)
  add_library(${target} SHARED ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${file_name}
    LIBRARY_OUTPUT_DIRECTORY ${QD_DRIVER_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE ${QD_NO_UNDEFINED})
  target_link_libraries(${target} PRIVATE qdplatform)
endfunction()

# A GoogleTest suite; each test case becomes a CTest test.
function(qd_add_test target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main qdtestsupport)
  # The test framework's header is precompiled once per suite. GCC 12 then reports a known
  # false array-bounds and string-overflow warnings inside std::string's inlined copies, so
  # those checks are off here (GCC only: clang knows neither the warnings nor the options).
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  target_compile_options(${target} PRIVATE
    $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread>)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QD5293_DRIVER_DIR=${QD_DRIVER_DIR}")
endfunction()
