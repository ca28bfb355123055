list(APPEND PAGES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Features.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicsOptionsDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HalftoneDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostScriptOptionsDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentOptionsDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredNameList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorSetStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorOptionsDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrdDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IccDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileManagerDlg.cpp)
