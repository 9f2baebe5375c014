# ocel_add_resources(TARGET SCRIPT): compiles the resource script SCRIPT (relative to the calling
# folder) into TARGET, a shared library or executable, whose resources the resource functions then
# find in the loaded module and in its file on disk. Add it to the target itself, not to a static
# library: nothing references the blob, so an archive member holding it would not be linked.
include_guard(GLOBAL)

function(ocel_add_resources target script)
  get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(script_stem ${script} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_stem}_resources.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ocel_rescomp ${script_path} ${generated} ${generated}.d
    DEPENDS ocel_rescomp ${script_path}
    DEPFILE ${generated}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  # Each script's blob has the same name: a program with several scripts compiles each on its own.
  set_source_files_properties(${generated} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${generated})
endfunction()
