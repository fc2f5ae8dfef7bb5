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
#   qd_add_test(TARGET [OWN_PCH] SOURCE...)
# OWN_PCH: the suite's flags define macros that the system headers test, so it precompiles the
# headers for itself instead of using those tests/support precompiles.
function(qd_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_PCH" "" "")
  set(sources ${arg_UNPARSED_ARGUMENTS})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main qdtestsupport)
  if(arg_OWN_PCH)
    qd_precompile_headers(${target} <gtest/gtest.h> <nlohmann/json.hpp> <filesystem>)
    target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
  else()
    target_precompile_headers(${target} REUSE_FROM qdtestsupport)
  endif()
  qd_test_compile_options(${target})
  # The suite's own files are compiled up to QD_UNITY_BATCH_SIZE (8) to a translation unit, so
  # that the headers they share are parsed, and their templates instantiated and optimised,
  # once a batch rather than once a file. The names a test file defines for itself must
  # therefore differ from those of the other files of its suite (a build with
  # -DQD_UNITY_BATCH_SIZE=0 compiles each suite as one unit and shows every clash): a file whose
  # names would clash keeps them in a namespace named after the file. Files from outside tests/
  # that a suite compiles in stay on their own.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${QD_UNITY_BUILD}
                        UNITY_BUILD_BATCH_SIZE ${QD_UNITY_BATCH_SIZE})
  set(tests_dir ${PROJECT_SOURCE_DIR}/tests)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
               OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX tests_dir "${path}" NORMALIZE in_tests)
    if(NOT in_tests)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QD5293_DRIVER_DIR=${QD_DRIVER_DIR}")
endfunction()

# What every translation unit of the tests is compiled with. GCC 12 reports known false
# array-bounds and string-overflow warnings inside std::string's inlined copies there, so those
# checks are off (GCC only: clang knows neither the warnings nor the options).
function(qd_test_compile_options target)
  target_compile_options(${target} PRIVATE
    $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread>)
endfunction()

# Precompiles, once for the target, the standard headers that most of its files include, with
# any further headers given (such as <nlohmann/json.hpp> for the targets that read or write
# JSON), instead of parsing them again for every file.
function(qd_precompile_headers target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <cstdint> <cstdio> <cstring> <functional> <map> <memory> <mutex> <optional>
    <string> <unordered_map> <vector> ${ARGN})
endfunction()
