list(APPEND PAGES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatermarkDlg.cpp)
# Each keeps its control ids and help table under the usual short names in
# its own anonymous namespace, so neither joins the others in one unit.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/Overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WatermarkDlg.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
