# cmake -DROOT=<tree> -DDIRS=<a,b,...> [-DPLATFORM=<prefix>] [-DSTAMP=<file>] -P CheckFloors.cmake
#
# The folders of DIRS are floors, lowest first: code in one folder may
# include headers of its own floor and of the floors below it, never of a
# floor above (the folder is found by the longest folder name that the
# included path starts with). tests/, bench/ and fuzz/ sit above every floor.
# Folders that are not below PLATFORM (default "platform/") include no system
# or toolkit header either: an angle-bracket include with a "." or "/" in it
# is one (the standard library's own headers have neither), except the
# compiler's intrinsics (<...intrin.h>).
#
# Prints every offending line as "file:line: ..." and fails when there is one;
# writes STAMP when all is well, so a build step can depend on it.
if(NOT ROOT OR NOT DIRS)
  message(FATAL_ERROR "CheckFloors.cmake needs ROOT and DIRS")
endif()
# Commas keep the list one argument on a build step's command line.
string(REPLACE "," ";" DIRS "${DIRS}")
if(NOT DEFINED PLATFORM)
  set(PLATFORM "platform/")
endif()

set(floor 0)
foreach(dir IN LISTS DIRS)
  set(floor_of_${dir} ${floor})
  math(EXPR floor "${floor} + 1")
endforeach()
set(top_floor ${floor})

# The floor of an included path: the longest listed folder it lies in; -1
# when it lies in none (a header beside the includer, or a system header).
function(floor_of_path path out)
  set(best -1)
  set(best_length 0)
  foreach(dir IN LISTS DIRS)
    string(LENGTH "${dir}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${dir}/" AND length GREATER best_length)
      set(best ${floor_of_${dir}})
      set(best_length ${length})
    endif()
  endforeach()
  if(best EQUAL -1 AND path MATCHES "^(tests|bench|fuzz)/")
    set(best ${top_floor})
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(faults "")
foreach(dir IN LISTS DIRS)
  if(NOT IS_DIRECTORY "${ROOT}/${dir}")
    continue()
  endif()
  set(own ${floor_of_${dir}})
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(file IN LISTS files)
    # A file in a subfolder that is a floor of its own is checked there.
    floor_of_path("${file}" file_floor)
    if(NOT file_floor EQUAL own)
      continue()
    endif()
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(included "${CMAKE_MATCH_1}")
        floor_of_path("${included}" included_floor)
        if(included_floor GREATER own)
          list(APPEND faults "${file}: includes \"${included}\", a folder above ${dir}")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        set(included "${CMAKE_MATCH_1}")
        string(LENGTH "${PLATFORM}" plength)
        string(SUBSTRING "${dir}/" 0 ${plength} head)
        if(NOT head STREQUAL PLATFORM AND included MATCHES "[./]" AND NOT included MATCHES "intrin\\.h$")
          list(APPEND faults "${file}: includes the system header <${included}> above ${PLATFORM}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Folder floors broken:\n${text}")
endif()
if(STAMP)
  file(WRITE "${STAMP}" "floors kept\n")
endif()
