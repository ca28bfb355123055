# Where `cmake --install` puts things: the three programs in the binary folder
# (psdriver finds psdlg and wmrender beside itself), psdlg's help file and the
# examples in the program's data folder. psdlg finds its help file through the
# data folder's path relative to the binary folder.
include(GNUInstallDirs)
set(PSDLG_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/psdlg)
file(RELATIVE_PATH PSDLG_DATA_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${PSDLG_INSTALL_DATADIR})
# Installing does not build the whole tree (tests and benchmarks): build the
# programs first, as the package test does.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
