list(APPEND PAGES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Paper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdvancedPaperDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomPaperDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomSize.cpp)
