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
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Line tables, not full debug information: backtraces and a debugger's
    # stepping keep file and line, and the build takes a fifth less time
    # (configure with CMAKE_BUILD_TYPE=Debug for variables in a debugger).
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
    # Files are compiled several to a unit: a helper of one file that goes
    # unused because a call took another file's helper of the same name
    # instead fails the build.
    target_compile_options(${target} PRIVATE -Werror=unused-function)
    # A type of a file's anonymous namespace used by a class that file
    # defines is warned about when the file is included into its unit.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# vestora_library_pch(name): the library's precompiled header, by its layer:
# the common standard headers and the class library's text and data objects
# in every library on the class library's core, its forms as well in every
# library on its controls. A header of a higher layer is never in it. The
# platform layer has none: its units each take other parts of Qt. The header
# is compiled twice in all, by the core library and by the controls library,
# and every other library takes the one of its layer: the libraries share
# their compile options, and what their macros differ in (the Qt modules
# each links) appears in none of these headers. (A header for each library
# took 120 s of a clean build's compile time, the two now 13 s.)
function(vestora_library_pch name)
  vestora_links_target(onControls ${name} kalix_controls)
  vestora_links_target(onCore ${name} kalix_core)
  if(NOT onCore)
    return()
  endif()
  if(onControls)
    set(owner kalix_controls)
  else()
    set(owner kalix_core)
  endif()
  if(NOT name STREQUAL owner)
    target_precompile_headers(${name} REUSE_FROM ${owner})
    return()
  endif()
  set(headers <algorithm> <functional> <map> <memory> <set> <string> <vector>
      ${PROJECT_SOURCE_DIR}/Kalix/core/Kastring.h ${PROJECT_SOURCE_DIR}/Kalix/core/Kadataobject.h)
  if(onControls)
    list(APPEND headers ${PROJECT_SOURCE_DIR}/Kalix/controls/KaForm.h)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# vestora_unity_sources(out prefix batch src...): the sources grouped into
# units of batch files each, every unit a file under the build folder
# that includes its sources by their paths in the repository (so that a
# build of a clone elsewhere still hits the compiler cache).  The headers the
# files of a unit share (Qt, GoogleTest, the class library's forms) are then
# read once a unit instead of once a file; most of a file's compile time went
# there.  A batch of 1 gives the sources as they are.
#
# With VESTORA_UNITY_BYTES set (above 0) the units are of about equal size
# instead, the files in their order: as many as the sources' bytes need at
# that size each, and at least as many as batch files a unit need. A build
# without precompiled headers whose compiles cost more by the code than by
# the headers (the fuzz build's sanitizers) then has no unit that takes
# several times as long as the others.
function(vestora_unity_sources out prefix batch)
  set(srcs ${ARGN})
  if(NOT batch GREATER 1)
    set(${out} ${srcs} PARENT_SCOPE)
    return()
  endif()
  list(SORT srcs)
  list(LENGTH srcs total)
  # The unit of each file, by its index in srcs.
  set(unit_of "")
  if(VESTORA_UNITY_BYTES GREATER 0)
    # Each file goes to the unit in whose share of the bytes its middle lies.
    set(sizes "")
    set(all 0)
    foreach(src ${srcs})
      file(SIZE ${src} size)
      list(APPEND sizes ${size})
      math(EXPR all "${all} + ${size}")
    endforeach()
    math(EXPR count "(${all} + ${VESTORA_UNITY_BYTES} - 1) / ${VESTORA_UNITY_BYTES}")
    math(EXPR by_files "(${total} + ${batch} - 1) / ${batch}")
    if(by_files GREATER count)
      set(count ${by_files})
    endif()
    if(all EQUAL 0)
      set(all 1)
    endif()
    set(before 0)
    foreach(size ${sizes})
      math(EXPR unit "(2 * ${before} + ${size}) * ${count} / (2 * ${all})")
      list(APPEND unit_of ${unit})
      math(EXPR before "${before} + ${size}")
    endforeach()
  else()
    set(i 0)
    foreach(src ${srcs})
      math(EXPR unit "${i} / ${batch}")
      list(APPEND unit_of ${unit})
      math(EXPR i "${i} + 1")
    endforeach()
  endif()
  set(units "")
  set(index 0)
  set(body "")
  set(current "")
  foreach(src unit IN ZIP_LISTS srcs unit_of)
    if(NOT current STREQUAL "" AND NOT unit EQUAL current)
      vestora_unity_unit(units ${prefix} ${index} "${body}")
      math(EXPR index "${index} + 1")
      set(body "")
    endif()
    set(current ${unit})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(APPEND body "#include \"${rel}\"\n")
  endforeach()
  if(NOT body STREQUAL "")
    vestora_unity_unit(units ${prefix} ${index} "${body}")
  endif()
  set(${out} ${units} PARENT_SCOPE)
endfunction()

# vestora_unity_unit(unit_list prefix index body): writes one unit of
# vestora_unity_sources and appends it to unit_list.
function(vestora_unity_unit unit_list prefix index body)
  set(unit ${CMAKE_BINARY_DIR}/unity/${prefix}_${index}.cpp)
  # Written only when its list changes, so that a new configure does not
  # compile the unit again.
  file(CONFIGURE OUTPUT ${unit} CONTENT "// Generated: one compile unit of these files.\n${body}" @ONLY)
  set(${unit_list} ${${unit_list}} ${unit} PARENT_SCOPE)
endfunction()

# vestora_library(name folder [DEPS lib...]): one static library of every
# .cpp/.c file in the folder (not recursive), compiled in units
# (vestora_unity_sources).
function(vestora_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
  file(GLOB hdrs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  if(srcs)
    set(cxx ${srcs})
    list(FILTER cxx INCLUDE REGEX "\\.cpp$")
    list(FILTER srcs EXCLUDE REGEX "\\.cpp$")
    # The fuzz build compiles the files VESTORA_FUZZ_PLAIN names apart, in
    # units of their own, without the sanitizers and the fuzzer's coverage
    # and unoptimised (see the top CMakeLists.txt).
    set(plain "")
    if(VESTORA_BUILD_FUZZ AND VESTORA_FUZZ_PLAIN)
      foreach(src ${cxx})
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
        foreach(pattern ${VESTORA_FUZZ_PLAIN})
          if(rel MATCHES "^${pattern}$")
            list(APPEND plain ${src})
            break()
          endif()
        endforeach()
      endforeach()
      if(plain)
        list(REMOVE_ITEM cxx ${plain})
      endif()
    endif()
    vestora_unity_sources(units ${name} ${VESTORA_UNITY_BATCH} ${cxx})
    if(plain)
      vestora_unity_sources(plain_units ${name}_plain ${VESTORA_UNITY_BATCH} ${plain})
      set_source_files_properties(${plain_units} PROPERTIES COMPILE_OPTIONS "-O0;-fno-sanitize=all")
      list(APPEND units ${plain_units})
    endif()
    add_library(${name} STATIC ${units} ${srcs} ${hdrs})
    vestora_target_flags(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
    set_property(GLOBAL APPEND PROPERTY VESTORA_LIBRARIES ${name})
    vestora_library_pch(${name})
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

# vestora_needs(target dep...): the target's program needs what the dep
# targets make (a program, a plug-in, files laid into the program folder)
# when it runs, not when its files compile. With Ninja they are made before
# the target is linked, and its files compile meanwhile: a test program's
# compiles do not wait for the tool that makes its data, nor for the
# libraries that tool links, and the build's end does not wait for a test
# unit that could have started long before. Other generators make the whole
# dep target first. A custom target names its files in its VESTORA_OUTPUTS
# property.
function(vestora_needs target)
  foreach(dep ${ARGN})
    if(NOT TARGET ${dep})
      continue()
    endif()
    if(NOT CMAKE_GENERATOR MATCHES "Ninja")
      add_dependencies(${target} ${dep})
      continue()
    endif()
    get_target_property(type ${dep} TYPE)
    if(type STREQUAL "UTILITY")
      get_target_property(files ${dep} VESTORA_OUTPUTS)
      if(NOT files)
        message(FATAL_ERROR "vestora_needs: the custom target ${dep} names no VESTORA_OUTPUTS")
      endif()
    else()
      set(files "$<TARGET_FILE:${dep}>")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files})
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

# The compile options of the tests' own code: no optimisation and no debug
# information (the code under test keeps the build type's flags and its
# line tables, which the crash reports use; a failed assertion names its
# file and line without them). The tests ran no slower for it; a clean
# build's test compiles took 8 % less time at -O0 than at -Og, and a unit
# without debug information about 7 % less again. Configure with
# CMAKE_BUILD_TYPE=Debug to step through a test. GoogleTest's headers come
# precompiled; what is left is mostly the tests' own bodies, instantiated
# and compiled.
function(vestora_test_flags target)
  vestora_target_flags(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0 -g0>)
    # A test file compiled in a unit of several is an included file to the
    # compiler: GoogleTest's assertions after an if are then warned about as
    # they are not in a file of its own.
    target_compile_options(${target} PRIVATE -Wno-dangling-else)
  endif()
  # Qt asks every program that links it for position-independent code; a
  # test program without Qt gets it too, so that all of them can use the one
  # precompiled header.
  target_compile_options(${target} PRIVATE -fPIC)
endfunction()

# The code every test program shares (tests/support/*.cpp), built once, with
# the precompiled header (GoogleTest and the common standard headers) that
# every test program reuses.  The options that decide whether a precompiled
# header may be used are the ones vestora_test_flags gives both.
function(vestora_test_support)
  if(TARGET vestora_test_support)
    return()
  endif()
  # The test main comes from here as GoogleTest's own main would; the
  # data-item check is compiled into the programs that have data objects.
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  list(REMOVE_ITEM srcs ${PROJECT_SOURCE_DIR}/tests/support/ItemMissCheck.cpp)
  add_library(vestora_test_support STATIC ${srcs})
  vestora_test_flags(vestora_test_support)
  target_link_libraries(vestora_test_support PUBLIC GTest::gtest)
  # The window system's tests give their input through the X server's test
  # extension (support/XSession.h).
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET GLOBAL x11 xtst)
  target_link_libraries(vestora_test_support PUBLIC PkgConfig::XTEST)
  # The tests' TLS peers (the network tests' loopback servers, which tests
  # of the layers above include as well): the program loads the transfer
  # library, and the TLS library with it, only at its first transfer, so
  # nothing else brings the TLS library into a test program.
  find_package(OpenSSL REQUIRED)
  target_link_libraries(vestora_test_support PUBLIC OpenSSL::SSL)
  target_precompile_headers(vestora_test_support PRIVATE
    <gtest/gtest.h> <string> <vector> <memory> <functional> <filesystem> <fstream> <sstream> <cmath>
    <support/TestPaths.h>)
endfunction()

# vestora_tests(folder lib [DEPS extra...] [PARTS name filter shards ...]):
# one GoogleTest executable of every .cpp in tests/<folder>, registered with
# CTest. Its main is the tests' own (support/TestMain.cpp): GoogleTest's, and
# in a program with the data objects the check that fails a test on a typed
# access to an item its class lacks. PARTS takes the program's tests that a
# GoogleTest filter names out of the program's own CTest entry into entries
# of their own, each with folders of its own (build/testenv/<entry>/):
# test_<folder>_<name>, or with more than one shard test_<folder>_<name>_1 to
# _<shards>, each running its share of them (GoogleTest's sharding). CTest
# then starts a part, by the cost it is given, apart from the rest and beside
# it.
function(vestora_tests folder lib)
  cmake_parse_arguments(ARG "" "" "DEPS;PARTS" ${ARGN})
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
  vestora_test_support()
  vestora_unity_sources(units ${tname} ${VESTORA_TEST_UNITY_BATCH} ${srcs})
  add_executable(${tname} ${units})
  vestora_test_flags(${tname})
  # The precompiled header is compiled once, by the test support library,
  # and every test program reuses it.
  target_precompile_headers(${tname} REUSE_FROM vestora_test_support)
  target_link_libraries(${tname} PRIVATE vestora_test_support)
  # Programs with data objects fail a test on a data-item miss; the check
  # registers itself, so it is compiled into the program, not taken from the
  # support library.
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
  # Units register their classes and variants from static initialisers, so the
  # library under test is linked whole.
  vestora_link_whole(${tname} ${lib})
  target_link_libraries(${tname} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  set_target_properties(${tname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Each entry: its name, its filter and its shard ("index/count", or none).
  set(entries "${tname}")
  set(filters "*")
  set(shards "-")
  set(parted "")
  set(parts ${ARG_PARTS})
  while(parts)
    list(POP_FRONT parts part filter count)
    list(APPEND parted "${filter}")
    foreach(i RANGE 1 ${count})
      if(count GREATER 1)
        list(APPEND entries "${tname}_${part}_${i}")
        math(EXPR index "${i} - 1")
        list(APPEND shards "${index}/${count}")
      else()
        list(APPEND entries "${tname}_${part}")
        list(APPEND shards "-")
      endif()
      list(APPEND filters "${filter}")
    endforeach()
  endwhile()
  if(parted)
    # The program's own entry runs the rest.
    list(JOIN parted ":" rest)
    list(POP_FRONT filters)
    list(PREPEND filters "-${rest}")
  endif()
  foreach(entry filter shard IN ZIP_LISTS entries filters shards)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/testenv/${entry}/data
         ${CMAKE_BINARY_DIR}/testenv/${entry}/config ${CMAKE_BINARY_DIR}/testenv/${entry}/tmp)
    if(filter STREQUAL "*")
      add_test(NAME ${entry} COMMAND ${tname} --gtest_brief=1)
    else()
      add_test(NAME ${entry} COMMAND ${tname} --gtest_brief=1 --gtest_filter=${filter})
    endif()
    set(environment "QT_QPA_PLATFORM=offscreen;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testenv/${entry}/data;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/testenv/${entry}/config;TMPDIR=${CMAKE_BINARY_DIR}/testenv/${entry}/tmp;VESTORA_TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data;VESTORA_PROGRAM_DIR=${VESTORA_PROGRAM_DIR}")
    if(NOT shard STREQUAL "-")
      string(REPLACE "/" ";" shard "${shard}")
      list(GET shard 0 index)
      list(GET shard 1 count)
      string(APPEND environment ";GTEST_SHARD_INDEX=${index};GTEST_TOTAL_SHARDS=${count}")
    endif()
    set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
  endforeach()
endfunction()

# vestora_x_session(entry...): the CTest entries run their tests on a desktop
# of their own (an X server with a window manager, input through the
# server's test extension: tests/support/XSession.h) instead of the offscreen
# display.
function(vestora_x_session)
  foreach(entry ${ARGN})
    if(TEST ${entry})
      set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT VESTORA_TEST_X_SESSION=1)
    endif()
  endforeach()
endfunction()
