# psdlg_library(NAME SOURCES ... [DEPS ...] [SYSTEM_DEPS ...])
# One static library per folder; its folder's parent tree is the include root,
# so code includes headers as "platform/loop/MessageLoop.h", "ppd/PpdReader.h".
function(psdlg_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  if(PSDLG_UNITY)
    # Portable files in units of eight, in their order; windows.h turns names
    # such as TextOut or GetMessage into macros, so a library's Win32 files
    # make a unit of their own and never reach portable code (one unit: the
    # system's headers are read once per library).
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    set(index 0)
    foreach(source IN LISTS A_SOURCES)
      if(source MATCHES "Win32\\.cpp$")
        set_source_files_properties(${source} TARGET_DIRECTORY ${name} PROPERTIES UNITY_GROUP win32)
      else()
        math(EXPR unit "${index} / 8")
        math(EXPR index "${index} + 1")
        set_source_files_properties(${source} TARGET_DIRECTORY ${name} PROPERTIES UNITY_GROUP ${unit})
      endif()
    endforeach()
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} ${A_SYSTEM_DEPS})
endfunction()

# Test code is compiled without optimisation: its own speed does not matter
# (the code under test keeps the tree's level), and an optimised build of
# gtest-heavy files costs twice the time. The headers of GoogleTest and the
# standard library are precompiled once and reused by every test executable.
# Tables of test cases leave their trailing members at their defaults, so the
# warning about members without an initializer is off for test code.
set(PSDLG_TEST_COMPILE_OPTIONS -O0 -Wno-missing-field-initializers)
function(psdlg_test_pch)
  add_library(psdlg_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestPch.cpp)
  target_link_libraries(psdlg_test_pch PRIVATE GTest::gtest GTest::gmock)
  target_compile_options(psdlg_test_pch PRIVATE ${PSDLG_TEST_COMPILE_OPTIONS})
  target_compile_definitions(psdlg_test_pch PRIVATE
    PSDLG_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PSDLG_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_precompile_headers(psdlg_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <chrono> <cstdint> <cstring> <filesystem> <functional> <map>
    <memory> <string> <thread> <vector>)
endfunction()

# psdlg_test(NAME SOURCES ... DEPS ... [LABELS ...])
# A GoogleTest executable; every test in it gets the labels (default: fast).
# "fast" tests also run in the sanitizer build.
function(psdlg_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT A_LABELS)
    set(A_LABELS fast)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  # A tree that runs only some labels (the sanitizer tree runs "fast") does
  # not build the other tests.
  if(PSDLG_TEST_LABELS)
    set(wanted FALSE)
    foreach(label IN LISTS A_LABELS)
      if(label IN_LIST PSDLG_TEST_LABELS)
        set(wanted TRUE)
      endif()
    endforeach()
    if(NOT wanted)
      return()
    endif()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${PSDLG_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM psdlg_test_pch)
  target_compile_definitions(${name} PRIVATE
    PSDLG_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PSDLG_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()
