# Shared build rules: warnings, sanitizers, and the helpers every folder uses.

# Warnings of our own code are shown, and are errors with GW_WERROR (third-
# party headers come in as system headers and stay quiet).
set(GW_WARNINGS -Wall -Wextra)
if(GW_WERROR)
  list(APPEND GW_WARNINGS -Werror)
endif()
set(GW_SANITIZE_FLAGS)
if(GW_SANITIZE)
  list(APPEND GW_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()
if(GW_FUZZ)
  list(APPEND GW_SANITIZE_FLAGS -fsanitize=fuzzer-no-link)
endif()
if(GW_SANITIZE_FLAGS)
  add_compile_options(${GW_SANITIZE_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)

# Libraries and test programs are built in batches of GW_UNITY_BATCH source
# files, each batch one translation unit (CMake's unity build): the headers
# are read once a batch rather than once a file, which more than halves the
# build on a two-core machine. Names at file scope (statics, anonymous
# namespaces) must then differ between the files of one batch; a file whose
# names clash with another's of its library or test program is built on its
# own, listed in cmake/unity-alone.txt. -DGW_UNITY=OFF builds file by file.
option(GW_UNITY "Build libraries and test programs in batches of source files" ON)
set(GW_UNITY_BATCH 8 CACHE STRING "Source files a batch of the unity build")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/unity-alone.txt GW_UNITY_ALONE REGEX "^[^#]")
# A change to the list configures the build again.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/unity-alone.txt)
function(gw_unity target)
  if(NOT GW_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${GW_UNITY_BATCH})
  # At the end of the folder, so that sources added after the target's
  # creation (target_sources) are seen too.
  # (The call is written out now: a deferred call reads its variables late.)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL gw_unity_alone [[${target}]])")
endfunction()
function(gw_unity_alone target)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST GW_UNITY_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# gw_library(<target> [DEPS <targets or libraries>...] [PUBLIC_INCLUDE <dirs>...])
# Builds every .cpp/.c file of the calling folder into one static library.
# The repository root is on the include path, so headers are included as
# "platform/WinTypes.h", "lib/std/ZepStd.h" and so on.
function(gw_library target)
  cmake_parse_arguments(GW "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources)
    # A header-only folder still gets a target so dependents can name it.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${GW_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  gw_unity(${target})
  set_property(GLOBAL APPEND PROPERTY GW_ALL_LIBRARIES ${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${GW_WARNINGS})
  target_link_libraries(${target} PUBLIC ${GW_DEPS})
endfunction()

# The targets a list of targets links, directly or through others.
function(gw_link_closure out)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# gw_test(<target> [DEPS ...] [WINDOW] [SLOW] [CHILD_PROCESS_TESTS <gtest filter>]
#         [COST <n>])
# One GoogleTest program per test folder, made of its test_*.cpp files.
# WINDOW marks programs that open a real window (run under Xvfb); SLOW those
# of them that play for minutes a run (run whole shuffled with
# GW_SLOW_SHUFFLE_SEEDS only).
# CHILD_PROCESS_TESTS names tests that run the game as a process of its own:
# they share no state with the program's other tests, so its shuffled runs
# leave them out (its whole run in order keeps them).
# COST says how long a whole run takes against the others, so that ctest -j
# starts the long ones first (a fresh tree has no times of an earlier run):
# window programs count 100 and SLOW ones 1000 unless they say.
function(gw_test target)
  cmake_parse_arguments(GW "WINDOW;SLOW" "CHILD_PROCESS_TESTS;COST" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  if(NOT sources)
    return()
  endif()
  # The test main puts the process state back before each test; for each
  # library the program links that keeps state of its own for the life of
  # the process, tests/support/resets/<library>.cpp puts that back too.
  gw_link_closure(closure ${GW_DEPS})
  foreach(lib IN LISTS closure)
    if(EXISTS ${PROJECT_SOURCE_DIR}/tests/support/resets/${lib}.cpp)
      list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/resets/${lib}.cpp)
    endif()
  endforeach()
  add_executable(${target} ${sources})
  gw_unity(${target})
  target_compile_options(${target} PRIVATE ${GW_WARNINGS})
  target_link_libraries(${target} PRIVATE ${GW_DEPS} test_support GTest::gtest GTest::gmock)
  # Every test program's main sets SDL's dummy audio driver and the
  # no-dialogs switch itself.
  # Windows on one X server overlap and steal each other's pixels and
  # focus, so each test of a program that opens windows gets an X server
  # of its own. The GL driver is unloaded before exit, which leaves leak
  # reports no suppression can name, so those programs skip leak checks.
  # (One variable only: list-valued properties lose their separators in
  # test discovery.)
  set(props LABELS "${target}")
  if(GW_WINDOW)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/scripts/with-display)
    list(APPEND props ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  # The listing is given time for a busy machine: a listing cut short fails
  # the whole ctest run.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${props})

  # The same program whole in one process, in its own order and shuffled:
  # what one test leaves behind then reaches the next. These run only with
  # `ctest -C Whole` (CI: scripts/test, which leaves out the tests above by
  # their label, the program's name); each writes its results for the
  # report of scripts/test.
  set(results ${PROJECT_BINARY_DIR}/test-results)
  # A SLOW program runs shuffled with its own seeds only, and in its own
  # order only for the tests that its shuffled runs leave out.
  set(runs whole)
  set(seeds ${GW_SHUFFLE_SEEDS})
  if(GW_SLOW)
    set(seeds ${GW_SLOW_SHUFFLE_SEEDS})
    if(NOT GW_CHILD_PROCESS_TESTS)
      set(runs "")
    endif()
  endif()
  foreach(seed IN LISTS seeds)
    list(APPEND runs shuffle${seed})
  endforeach()
  foreach(run IN LISTS runs)
    set(args --gtest_output=xml:${results}/${target}.${run}.xml)
    set(labels whole)
    if(run MATCHES "^shuffle([0-9]+)$")
      list(APPEND args --gtest_shuffle --gtest_random_seed=${CMAKE_MATCH_1})
      if(GW_CHILD_PROCESS_TESTS)
        list(APPEND args --gtest_filter=-${GW_CHILD_PROCESS_TESTS})
      endif()
      set(labels shuffle)
    elseif(GW_SLOW AND GW_CHILD_PROCESS_TESTS)
      # Its shuffled run has the others already.
      list(APPEND args --gtest_filter=${GW_CHILD_PROCESS_TESTS})
    endif()
    add_test(NAME ${target}.${run} COMMAND ${target} ${args} CONFIGURATIONS Whole
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target}.${run} PROPERTIES LABELS "${labels}" TIMEOUT 3600)
    # The long runs start first (ctest -j runs the costliest first when it
    # has no times of an earlier run), so that none of them is left to run
    # alone on one core at the end.
    if(GW_COST)
      set_tests_properties(${target}.${run} PROPERTIES COST ${GW_COST})
    elseif(GW_SLOW)
      set_tests_properties(${target}.${run} PROPERTIES COST 1000)
    elseif(GW_WINDOW)
      set_tests_properties(${target}.${run} PROPERTIES COST 100)
    endif()
    if(GW_WINDOW)
      set_tests_properties(${target}.${run} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
  endforeach()
endfunction()

