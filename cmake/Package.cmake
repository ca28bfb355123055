# The Debian package: `cpack -G DEB` in the build tree, after the programs are
# built. Its contents are the install rules; its version is the project's.
install(FILES examples/KVXCL24.ppd examples/KVXML16.ppd examples/DEMO.reg tools/demo.script
        DESTINATION ${PSDLG_INSTALL_DATADIR}/examples)
install(PROGRAMS examples/demo-setup.sh DESTINATION ${PSDLG_INSTALL_DATADIR}/examples)
# A manual page for each program, and the package's copyright file.
install(FILES man/psdriver.1 man/psdlg.1 man/wmrender.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES man/psdlg-watermark-filter.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
install(FILES man/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME psdlg)
set(CPACK_PACKAGE_VENDOR "psdlg")
set(CPACK_PACKAGE_CONTACT "psdlg maintainers <psdlg@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PostScript printer driver property sheet, watermark renderer and driver stand-in")
set(CPACK_PACKAGE_DESCRIPTION "psdlg edits a PostScript printer driver's settings against the printer's PPD \
file, wmrender renders watermarks, psdriver stands in for the printer driver, psdlg-watermark-filter draws \
the chosen watermark on the jobs of a CUPS queue.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY psdlg)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Shared libraries from the system's packages; fonts for wmrender and the window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-dejavu-core")
# fontconfig linked from its archive still reads the system's configuration,
# which the shared library's package would otherwise have brought.
if(PSDLG_FONTCONFIG_LINK)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fontconfig-config")
endif()
include(CPack)
