# Helpers shared by every target of the project.

# Every target: C++20, warnings on, sources are UTF-8 and the system's texts are
# code page 1250 bytes at run time.
function(vestora_target_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=CP1250)
  else()
    # clang only writes UTF-8 literals: the fuzz build compiles a copy of the
    # sources whose literals already hold code page 1250 escapes.
    target_compile_options(${target} PRIVATE -Wno-invalid-source-encoding)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# vestora_library(name folder [DEPS lib...]): one static library of every
# .cpp/.c file in the folder (not recursive).
function(vestora_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
  file(GLOB hdrs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    vestora_target_flags(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
    set_property(GLOBAL APPEND PROPERTY VESTORA_LIBRARIES ${name})
    # Qt's meta-object compiler for headers that declare Q_OBJECT classes.
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

# vestora_link_whole(target lib...): links static libraries with every object
# file, so that self-registering units are never dropped by the linker.
function(vestora_link_whole target)
  foreach(lib ${ARGN})
    get_target_property(type ${lib} TYPE)
    target_link_libraries(${target} PRIVATE ${lib})
    if(type STREQUAL "STATIC_LIBRARY")
      # One shell group per library: CMake folds repeated plain options into
      # one, which would leave every library after the first out of the
      # whole-archive bracket.
      target_link_options(${target} PRIVATE
        "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
    endif()
  endforeach()
endfunction()

# vestora_links_target(out target wanted): whether target is wanted or links
# it, directly or through the libraries it links.
function(vestora_links_target out target wanted)
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t STREQUAL wanted)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# vestora_tests(folder lib [DEPS extra...]): one GoogleTest executable of every
# .cpp in tests/<folder>, registered with CTest. Its main is the tests' own
# (support/TestMain.cpp): GoogleTest's, and in a program with the data objects
# the check that fails a test on a typed access to an item its class lacks.
function(vestora_tests folder lib)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "test_${folder}")
  string(TOLOWER ${tname} tname)
  # The test data and program folders come from the environment ctest sets
  # (support/TestPaths.h), not from compile definitions: an object file then
  # does not depend on where the build lies, and a clone elsewhere hits the
  # compiler cache.
  add_executable(${tname} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  vestora_target_flags(${tname})
  set(with_data_objects FALSE)
  foreach(dep ${lib} ${ARG_DEPS})
    vestora_links_target(links ${dep} kalix_core)
    if(links)
      set(with_data_objects TRUE)
    endif()
  endforeach()
  if(with_data_objects)
    target_sources(${tname} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/ItemMissCheck.cpp)
  endif()
  target_include_directories(${tname} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The tests' own code needs line tables, not full debug information or
  # full optimisation (the code under test keeps the build type's flags), and
  # GoogleTest with the common standard headers comes precompiled: most of a
  # test file's compile time went into these two.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${tname} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g1>)
  endif()
  target_precompile_headers(${tname} PRIVATE
    <gtest/gtest.h> <string> <vector> <memory> <functional> <filesystem> <fstream> <sstream> <cmath>
    <support/TestPaths.h>)
  # Units register their classes and variants from static initialisers, so the
  # library under test is linked whole.
  vestora_link_whole(${tname} ${lib})
  target_link_libraries(${tname} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  set_target_properties(${tname} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    AUTOMOC ON)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/testenv/${tname}/data
       ${CMAKE_BINARY_DIR}/testenv/${tname}/config ${CMAKE_BINARY_DIR}/testenv/${tname}/tmp)
  add_test(NAME ${tname} COMMAND ${tname} --gtest_brief=1)
  set_tests_properties(${tname} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testenv/${tname}/data;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/testenv/${tname}/config;TMPDIR=${CMAKE_BINARY_DIR}/testenv/${tname}/tmp;VESTORA_TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data;VESTORA_PROGRAM_DIR=${VESTORA_PROGRAM_DIR}"
    TIMEOUT 600)
endfunction()
