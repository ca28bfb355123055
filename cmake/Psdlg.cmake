# psdlg_library(NAME SOURCES ... [DEPS ...] [SYSTEM_DEPS ...])
# One static library per folder; its folder's parent tree is the include root,
# so code includes headers as "platform/loop/MessageLoop.h", "ppd/PpdReader.h".
function(psdlg_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;SYSTEM_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} ${A_SYSTEM_DEPS})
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
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    PSDLG_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PSDLG_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${A_LABELS}" TIMEOUT ${A_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()
