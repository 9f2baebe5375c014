# Build conventions shared by every folder.
#
# Platform stand-in areas are shared libraries, so a handle, a registry key or a last-error value
# means the same thing in every deliverable and in the test. The shared driver library is a set of
# static area libraries compiled with hidden visibility; each deliverable links its own copy and
# exports only its entry points.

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

# ocel_tests(NAME LIBS ...): one test executable from the folder's *_test.cpp files.
function(ocel_tests name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE ${A_LIBS} platform_testing GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}_tests NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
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
    -Wl,--exclude-libs,ALL -Wl,--no-undefined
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
  if(srcs)
    add_library(${name}_core STATIC ${srcs})
    set_target_properties(${name}_core PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${name}_core PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_core PUBLIC ${A_LIBS})
  else()
    add_library(${name}_core INTERFACE)
    target_include_directories(${name}_core INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_core INTERFACE ${A_LIBS})
  endif()
  ocel_deliverable(${name} CORE ${name}_core
    EXPORTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.exports
    SOURCES ${entry})
endfunction()
