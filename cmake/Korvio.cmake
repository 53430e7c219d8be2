# Small helpers so that each folder declares its library or test in one line.
# Sources are globbed with CONFIGURE_DEPENDS: adding a file needs no CMake edit.

# One precompiled header for all the program's libraries and one for all the tests, each
# built once and reused by every target (the compile flags that matter are the same).
option(KORVIO_PCH "Use precompiled headers" ON)
if(KORVIO_PCH)
  add_library(korvio_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch/korvio_pch.cpp)
  target_link_libraries(korvio_pch PUBLIC Qt6::Core)
  target_precompile_headers(korvio_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch/korvio_pch.h)
  set_target_properties(korvio_pch PROPERTIES UNITY_BUILD OFF)
endif()

# korvio_use_pch(<target> [TEST]): the target reuses the shared precompiled header.
function(korvio_use_pch target)
  if(NOT KORVIO_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "TEST")
    if(NOT TARGET korvio_test_pch)
      add_library(korvio_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/korvio_pch.cpp)
      target_link_libraries(korvio_test_pch PUBLIC Qt6::Core GTest::gtest GTest::gmock)
      target_precompile_headers(korvio_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/korvio_test_pch.h)
      set_target_properties(korvio_test_pch PROPERTIES UNITY_BUILD OFF)
    endif()
    target_precompile_headers(${target} REUSE_FROM korvio_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM korvio_pch)
  endif()
endfunction()

# korvio_apart(<files...>): these files of the current folder are compiled on their own, not
# in a unity batch, because a file-local name of theirs is also defined by a neighbour.
function(korvio_apart)
  foreach(_f ${ARGN})
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${_f} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# korvio_library(<target> [DIR <dir>] DEPS <targets...>)
# Builds a static library from every .cpp in the current folder (not recursing).
function(korvio_library target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  if(_src)
    add_library(${target} STATIC ${_src} ${_hdr})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    korvio_use_pch(${target})
  else()
    # A folder that has no code yet still gives a target others can link to.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# korvio_whole_test(<target> <environment> <serial>)
# The executable run whole once more, as one CTest test "<target>.whole": a case that
# leans on what an earlier case of the same process left behind fails there.
function(korvio_whole_test target environment serial)
  add_test(NAME ${target}.whole COMMAND ${target})
  set_tests_properties(${target}.whole PROPERTIES
    ENVIRONMENT "${environment}"
    TIMEOUT 1800
    RUN_SERIAL ${serial}
    LABELS whole)
endfunction()

# korvio_test(<target> [SERIAL] DEPS <targets...>)
# One GoogleTest executable from every .cpp in the current folder; each test case
# becomes its own CTest test, and the executable runs whole once more (korvio_whole_test).
# Tests run with the offscreen Qt platform, with HOME and
# XDG_DATA_HOME away from the user's own (the test main then gives each run a fresh one).
# SERIAL runs the cases alone: tests that start several programs at once and time them
# against the database's busy wait must not share the machine with the rest of the suite.
function(korvio_test target)
  cmake_parse_arguments(ARG "SERIAL" "" "DEPS" ${ARGN})
  set(_serial FALSE)
  if(ARG_SERIAL)
    set(_serial TRUE)
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${target} ${_src})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  korvio_use_pch(${target} TEST)
  if(NOT "test_main" IN_LIST ARG_DEPS)
    target_link_libraries(${target} PRIVATE korvio_test_main)
  endif()
  target_compile_definitions(${target} PRIVATE KORVIO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  set(_env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;HOME=${CMAKE_BINARY_DIR}/testhome;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testhome/.local/share")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "${_env}"
      TIMEOUT 300
      RUN_SERIAL ${_serial})
  korvio_whole_test(${target} "${_env}" ${_serial})
endfunction()
