# cmake -DCHECK=<CheckFloors.cmake> -DFIXTURES=<this folder> -P FloorsCheckTest.cmake
# Runs the floor check on two small trees with the floors plat, plat/ui, low,
# high (plat/ holds the platform): "clean" keeps every rule, "broken" breaks
# each one once.
set(floors "plat,plat/ui,low,high")

function(run_check tree out_result out_text)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURES}/${tree} -DDIRS=${floors} -DPLATFORM=plat/ -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  # The message is wrapped at spaces: join it back into one line.
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")

# Includes from below or beside, a header of a nested floor reached from
# above, the standard library and the compiler's intrinsics are all allowed.
run_check(clean result text)
if(NOT result EQUAL 0)
  list(APPEND failures "the clean tree was refused: ${text}")
endif()

run_check(broken result text)
if(result EQUAL 0)
  list(APPEND failures "the broken tree passed")
endif()
foreach(expected
    "plat/Core.h: includes \"plat/ui/View.h\", a folder above plat"
    "low/Model.cpp: includes \"high/Page.h\", a folder above low"
    "low/Model.cpp: includes the system header <sqlite3.h> above plat/"
    "low/Model.cpp: includes the system header <FL/Fl.H> above plat/"
    "high/Page.cpp: includes \"tests/support/TempDir.h\", a folder above high")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND failures "not reported: ${expected}")
  endif()
endforeach()
foreach(allowed "<vector>" "\"low/Model.h\"" "plat/ui/View.h: ")
  string(FIND "${text}" "${allowed}" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "reported though allowed: ${allowed}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" message)
  message(FATAL_ERROR "${message}\n--- output of the broken tree:\n${text}")
endif()
