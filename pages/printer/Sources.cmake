list(APPEND PAGES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/About.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebAddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrinterAddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrinterProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Consumables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp)
