# SQLite, fontconfig, FreeType and FLTK linked from their static archives.
#
# Every shared library a program loads costs its start: the loader maps it,
# faults its pages in and relocates it, before main runs. psdriver loaded 13
# of them before it could start psdlg (fontconfig and FreeType with their
# compression and XML libraries, although the sheet never needs them in
# psdriver), and psdlg 27 before its window could open. Linked from their
# archives, only the C library, libm and the X libraries stay shared (those
# stay shared because libXcursor, which has no archive, needs the shared
# libX11 and libXrender).
#
# Sets PSDLG_SQLITE_LINK, PSDLG_FREETYPE_LINK, PSDLG_FONTCONFIG_LINK and
# PSDLG_FLTK_STATIC_LINK (empty when an archive is missing: the folders then
# link the shared libraries as before), and psdlg_static_runtime(TARGET),
# which links the C++ runtime of a program statically as well.
option(PSDLG_STATIC_THIRD_PARTY
       "Link SQLite, fontconfig, FreeType, FLTK and the C++ runtime into the programs from static archives" ON)

set(PSDLG_SQLITE_LINK "")
set(PSDLG_FREETYPE_LINK "")
set(PSDLG_FONTCONFIG_LINK "")
set(PSDLG_FLTK_STATIC_LINK "")

# psdlg_static_archive(TARGET NAME [DEPS...]): an imported target for
# lib<NAME>.a that brings DEPS along; not made when the archive is missing.
function(psdlg_static_archive target name)
  find_library(PSDLG_ARCHIVE_${name} NAMES lib${name}.a)
  if(NOT PSDLG_ARCHIVE_${name})
    return()
  endif()
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^psdlg_static::" AND NOT TARGET ${dep})
      return()
    endif()
  endforeach()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${PSDLG_ARCHIVE_${name}}
                                             INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

if(PSDLG_STATIC_THIRD_PARTY AND NOT WIN32 AND NOT PSDLG_SANITIZE AND NOT PSDLG_FUZZ)
  psdlg_static_archive(psdlg_static::sqlite3 sqlite3 m)
  psdlg_static_archive(psdlg_static::z z)
  psdlg_static_archive(psdlg_static::brotlicommon brotlicommon)
  psdlg_static_archive(psdlg_static::brotlidec brotlidec psdlg_static::brotlicommon)
  psdlg_static_archive(psdlg_static::png16 png16 psdlg_static::z m)
  psdlg_static_archive(psdlg_static::expat expat)
  psdlg_static_archive(psdlg_static::freetype freetype psdlg_static::png16 psdlg_static::z psdlg_static::brotlidec)
  psdlg_static_archive(psdlg_static::fontconfig fontconfig psdlg_static::freetype psdlg_static::expat)
  if(TARGET psdlg_static::sqlite3)
    set(PSDLG_SQLITE_LINK psdlg_static::sqlite3)
  endif()
  if(TARGET psdlg_static::fontconfig)
    set(PSDLG_FREETYPE_LINK psdlg_static::freetype)
    set(PSDLG_FONTCONFIG_LINK psdlg_static::fontconfig)
  endif()
  # FLTK with Xft from their archives; the X extension libraries it calls
  # stay shared (libXcursor and libXinerama come without a development link).
  find_package(X11 QUIET)
  find_library(PSDLG_XCURSOR NAMES Xcursor libXcursor.so.1)
  find_library(PSDLG_XINERAMA NAMES Xinerama libXinerama.so.1)
  find_library(PSDLG_XFIXES NAMES Xfixes libXfixes.so.3)
  if(X11_FOUND AND X11_Xrender_LIB AND X11_Xext_LIB AND PSDLG_XCURSOR AND PSDLG_XINERAMA AND PSDLG_XFIXES
     AND TARGET psdlg_static::fontconfig)
    psdlg_static_archive(psdlg_static::Xft Xft psdlg_static::fontconfig ${X11_Xrender_LIB} ${X11_X11_LIB})
    psdlg_static_archive(psdlg_static::fltk fltk psdlg_static::Xft psdlg_static::fontconfig ${X11_Xrender_LIB}
                         ${PSDLG_XCURSOR} ${PSDLG_XFIXES} ${X11_Xext_LIB} ${PSDLG_XINERAMA} ${X11_X11_LIB}
                         ${CMAKE_DL_LIBS} m)
    if(TARGET psdlg_static::fltk)
      set(PSDLG_FLTK_STATIC_LINK psdlg_static::fltk)
    endif()
  endif()
endif()

function(psdlg_static_runtime target)
  if(PSDLG_STATIC_THIRD_PARTY AND NOT WIN32 AND NOT PSDLG_SANITIZE AND NOT PSDLG_FUZZ
     AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
