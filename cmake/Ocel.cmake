# Build conventions shared by every folder.
#
# Platform stand-in areas are shared libraries, so a handle, a registry key or a last-error value
# means the same thing in every deliverable and in the test. The shared driver library is a set of
# static area libraries compiled with hidden visibility; each deliverable links its own copy and
# exports only its entry points.

# Loadable modules are linked with every symbol resolved, but under clang's sanitizers: their
# runtime (and libFuzzer's) that a module calls is in the program that loads it.
if(OCEL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(OCEL_MODULE_NO_UNDEFINED "")
else()
  set(OCEL_MODULE_NO_UNDEFINED -Wl,--no-undefined)
endif()

# Sources of a folder: every .cpp that is not a test or a benchmark.
function(ocel_sources out dir)
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER all EXCLUDE REGEX "(_test|_bench|_fuzz)\\.cpp$")
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# ocel_platform_library(NAME [LIBS ...] [PRIVATE_LIBS ...]): platform/<NAME> as shared library
# platform_<NAME>, named after the platform library it stands in for. Its public headers (the
# platform's bare names, and the stand-in's test control under standin/) are in its include/
# folder; LIBS are the libraries its public headers or callers need as well. Headers in internal/
# are shared with the other platform libraries through the declared target
# platform_<NAME>_internal; any other header stays private beside the sources.
function(ocel_platform_library name)
  cmake_parse_arguments(A "" "" "LIBS;PRIVATE_LIBS" ${ARGN})
  ocel_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(platform_${name} SHARED ${srcs})
  target_include_directories(platform_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(platform_${name} PUBLIC ${A_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/internal)
    target_include_directories(platform_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/internal)
    add_library(platform_${name}_internal INTERFACE)
    target_include_directories(platform_${name}_internal INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/internal)
    target_link_libraries(platform_${name}_internal INTERFACE platform_${name})
  endif()
endfunction()

# ocel_common_area(NAME [LIBS ...]): common/<NAME> as static library common_<NAME>.
function(ocel_common_area name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  ocel_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(common_${name} STATIC ${srcs})
  set_target_properties(common_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(common_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(common_${name} PUBLIC ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY OCEL_COMMON_AREAS common_${name})
endfunction()

# Under the sanitizers the tests' own files keep AddressSanitizer, which checks each access they
# make to what the code under test hands them, but not UndefinedBehaviorSanitizer, whose checks of
# their own arithmetic and casts cost a quarter of their compile time and find nothing in the code
# under test, which keeps it.
if(OCEL_SANITIZE)
  set(OCEL_TEST_SANITIZE -fno-sanitize=undefined)
endif()

# The test programs share one precompiled header of the test framework: reading GoogleTest and
# GoogleMock cost each of them some 5 CPU-seconds a batch, more than most of their own code. It is
# made once, in the test programs' own flags, by a program of its own.
function(ocel_test_headers)
  file(WRITE ${CMAKE_BINARY_DIR}/ocel_test_headers.cpp "int main() { return 0; }\n")
  add_executable(ocel_test_headers ${CMAKE_BINARY_DIR}/ocel_test_headers.cpp)
  target_link_libraries(ocel_test_headers PRIVATE GTest::gtest GTest::gmock)
  target_compile_options(ocel_test_headers PRIVATE -O0 ${OCEL_TEST_SANITIZE})
  target_precompile_headers(ocel_test_headers PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string> <thread> <vector>)
endfunction()

# ocel_tests(NAME LIBS ... [SHARDS N] [COST SECONDS]): one test executable from the folder's
# *_test.cpp files, run by CTest in shards (GoogleTest's sharding spreads the program's tests over
# them), one for every three of its test files: starting a test program costs more than most tests
# take (a tenth of a CPU-second in a plain build, half a second under the sanitizers, most of it the
# leak check), so a process a test spent a quarter of the plain suite's time on starting programs.
# SHARDS: the processes to run it in, when not one for every three test files (a program of few
# files and long tests).
# COST: about what one of those processes takes under the sanitizers; CTest starts the costliest
# first, so that on a fresh build (no timings of a previous run yet) the long processes do not
# start last and leave one core working alone at the end.
function(ocel_tests name)
  cmake_parse_arguments(A "" "SHARDS;COST" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE ${A_LIBS} platform_testing GTest::gtest GTest::gmock)
  # The tests' own files are large and their code runs once: optimising them costs the build more
  # than half its compile time and saves the suite next to nothing. The code under test, and the
  # test support libraries (stream readers, plotters), keep the build type's optimisation.
  target_compile_options(${name}_tests PRIVATE -O0 ${OCEL_TEST_SANITIZE})
  target_precompile_headers(${name}_tests REUSE_FROM ocel_test_headers)
  # Test files instantiate the same framework and library templates over and over, and a batch
  # generates each instantiation once: batches of sixteen rather than eight compile the same
  # files in about three quarters of the time.
  set_target_properties(${name}_tests PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
  list(LENGTH tests files)
  math(EXPR shards "(${files} + 2) / 3")
  if(A_SHARDS)
    set(shards ${A_SHARDS})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}_tests/${shard} COMMAND ${name}_tests)
    set_tests_properties(${name}_tests/${shard} PROPERTIES TIMEOUT 1800
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
    if(A_COST)
      set_tests_properties(${name}_tests/${shard} PROPERTIES COST ${A_COST})
    endif()
  endforeach()
endfunction()

# ocel_fuzz_targets(LIBS ...): one libFuzzer program per *_fuzz.cpp of the folder, named after
# the file (CDebugConfigFile_fuzz.cpp -> fuzz_CDebugConfigFile); only in a fuzzing build
# (OCEL_FUZZ, clang). Its seed corpus is the folder fuzzseeds/<name without _fuzz>/ beside it.
# scripts/fuzz builds and runs them all.
function(ocel_fuzz_targets)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  if(NOT OCEL_FUZZ)
    return()
  endif()
  file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(source ${targets})
    get_filename_component(stem ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" subject ${stem})
    add_executable(fuzz_${subject} ${source})
    target_link_libraries(fuzz_${subject} PRIVATE ${A_LIBS} platform_temporary_root)
    target_link_options(fuzz_${subject} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY OCEL_FUZZ_TARGETS fuzz_${subject})
    set_property(GLOBAL APPEND PROPERTY OCEL_FUZZ_LIST
      "fuzz_${subject} ${CMAKE_CURRENT_SOURCE_DIR}/fuzzseeds/${subject}")
  endforeach()
endfunction()

# ocel_benchmark(NAME LIBS ...): a benchmark from the folder's *_bench.cpp files (not run by CTest).
function(ocel_benchmark name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  if(NOT OCEL_BENCHMARKS)
    return()
  endif()
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  add_executable(${name}_bench ${benches})
  target_link_libraries(${name}_bench PRIVATE ${A_LIBS} benchmark::benchmark)
endfunction()

# ocel_deliverable(NAME CORE <static lib> EXPORTS <file> SOURCES ...): the thin shared library
# NAME.dll around a deliverable's code. Only the names in the EXPORTS file are visible; every
# static library it links (its own copy of the shared driver library included) stays private.
function(ocel_deliverable name)
  cmake_parse_arguments(A "" "CORE;EXPORTS" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(A_CORE)
    target_link_libraries(${name} PRIVATE ${A_CORE})
  endif()
  target_link_options(${name} PRIVATE
    -Wl,--exclude-libs,ALL ${OCEL_MODULE_NO_UNDEFINED}
    -Wl,--version-script=${A_EXPORTS})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${A_EXPORTS})
endfunction()

# Every sub-folder of the current folder that has its own CMakeLists.txt.
function(ocel_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# ocel_deliverable_folder(NAME LIBS ...): a deliverable folder whose DllEntry.cpp holds the exported
# entry points and LogModule.cpp its log module id; its other sources form NAME_core, the static
# library the tests link. The two files are linked as objects, so the deliverable's own module id
# always wins over the shared library's default.
function(ocel_deliverable_folder name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  ocel_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  set(entry ${CMAKE_CURRENT_SOURCE_DIR}/DllEntry.cpp ${CMAKE_CURRENT_SOURCE_DIR}/LogModule.cpp)
  list(REMOVE_ITEM srcs ${entry})
  ocel_static_or_interface(${name}_core "${srcs}" ${CMAKE_SOURCE_DIR} "${A_LIBS}")
  if(srcs)
    set_target_properties(${name}_core PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  ocel_deliverable(${name} CORE ${name}_core
    EXPORTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.exports
    SOURCES ${entry})
endfunction()

# ocel_testing_library(NAME [LIBS ...]): NAME_testing, the test support in the folder's testing/
# folder (*TestSupport.h headers, included by their bare names, and any sources beside them). Only
# test programs link it, so production code cannot reach these headers.
function(ocel_testing_library name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/testing)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  ocel_static_or_interface(${name}_testing "${srcs}" ${dir} "${A_LIBS}")
endfunction()

# A static library of the sources, or an interface library when there are none, passing its
# include folder and its links on to its users.
function(ocel_static_or_interface name srcs include libs)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${include})
    target_link_libraries(${name} PUBLIC ${libs})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include})
    target_link_libraries(${name} INTERFACE ${libs})
  endif()
endfunction()

# ocel_write_target_map(FILE): every library and program of the tree with its sources, include
# folders and links, as JSON for the layering check (tools/layering). Called once at the end of the
# top-level CMakeLists.txt, when every target exists.
function(ocel_write_target_map file)
  ocel_collect_targets(targets ${CMAKE_SOURCE_DIR})
  set(entries)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY" OR type STREQUAL "GLOBAL_TARGET")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    set(sources)
    get_target_property(given ${target} SOURCES)
    if(NOT given)
      set(given)
    endif()
    foreach(source ${given})
      if(source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
      list(APPEND sources ${source})
    endforeach()
    set(fields "\"name\": \"${target}\", \"type\": \"${type}\", \"dir\": \"${dir}\"")
    ocel_json_list(text "${sources}")
    string(APPEND fields ", \"sources\": ${text}")
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(values ${target} ${property})
      if(NOT values)
        set(values)
      endif()
      ocel_json_list(text "${values}")
      string(TOLOWER ${property} key)
      string(APPEND fields ", \"${key}\": ${text}")
    endforeach()
    list(APPEND entries "  {${fields}}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(WRITE ${file} "{\"source_root\": \"${CMAKE_SOURCE_DIR}\", \"binary_root\": \"${CMAKE_BINARY_DIR}\",\n"
                     " \"targets\": [\n${body}\n]}\n")
endfunction()

# The targets of a folder and of all folders below it.
function(ocel_collect_targets out dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    ocel_collect_targets(below ${child})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A CMake list as a JSON array of strings.
function(ocel_json_list out values)
  set(items)
  foreach(value ${values})
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    list(APPEND items "\"${value}\"")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()
