# A Release build, run as a check (ctest's ReleaseBuild):
#   cmake -DGW_TOP=<source> -DGW_WORK=<folder> -DGW_CXX=<compiler> -P check.cmake
# 1. The project configured as a user or packager would (Release, no
#    options) treats no warning as an error (scripts/build and so CI turn
#    GW_WERROR on).
# 2. The sources an optimised build once stopped on compile at -O3 with
#    warnings as errors (the small project beside this file).
foreach(name GW_TOP GW_WORK GW_CXX)
  if(NOT ${name})
    message(FATAL_ERROR "check.cmake: ${name} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE ${GW_WORK})

# The project's compile flags of a configuration, read from what CMake
# generated for one of its libraries.
function(flags_of folder out)
  file(GLOB_RECURSE made ${folder}/platform/CMakeFiles/*/flags.make)
  if(NOT made)
    message(FATAL_ERROR "no flags.make under ${folder}/platform")
  endif()
  list(GET made 0 first)
  file(READ ${first} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(folder ${GW_WORK}/project)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${GW_TOP} -B ${folder} -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${GW_CXX}
          -DGW_TESTS=OFF -DGW_GAME=OFF
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the project does not configure for a Release build:\n${output}")
endif()
flags_of(${folder} flags)
if(flags MATCHES "-Werror")
  message(FATAL_ERROR "a Release build configured without options treats warnings as errors:\n${flags}")
endif()

set(folder ${GW_WORK}/sources)
find_program(ccache ccache)
set(launcher)
if(ccache)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${ccache})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${folder} -DCMAKE_BUILD_TYPE=Release
          -DCMAKE_CXX_COMPILER=${GW_CXX} -DGW_TOP=${GW_TOP} ${launcher}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Release sources' project does not configure:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${folder} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "a source does not compile at -O3 with warnings as errors:\n${output}")
endif()
file(REMOVE_RECURSE ${GW_WORK})
message(STATUS "a Release build configures without -Werror, and its sources compile at -O3 with -Werror")
