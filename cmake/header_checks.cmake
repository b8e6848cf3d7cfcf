# Header hygiene, checked in every test build:
#  - each header of src/ compiles alone (and twice in a row), linked only to the target of its
#    folder, so it includes what it uses;
#  - every public header compiles together with all the others in one file, seeing only the
#    libraries of engine/core (GLM, spdlog, fmt, nlohmann-json): the libraries behind the services
#    (Bullet, Detour, OpenAL, SDL, OpenGL, SQLite, ...) stay out of public headers;
#  - no file outside a folder includes that folder's private headers (check_private_includes.cmake).
#
# A header is private to its folder when one of its first lines starts with
# "// Private to this folder" (the rest of that comment says what it holds). Private headers may
# name their library's types; only files of the same folder include them.

set(LONGSHOT_PRIVATE_MARKER "^// Private to this folder")

# longshot_headers(<target>): the headers of the current folder belong to <target> (its include
# folders and libraries are what they may use).
function(longshot_headers target)
  set_property(GLOBAL APPEND PROPERTY LONGSHOT_HEADER_TARGETS ${target})
  set_property(GLOBAL PROPERTY LONGSHOT_HEADER_DIR_${target} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

function(longshot_is_private_header header out)
  file(STRINGS ${header} marker LIMIT_INPUT 1024 LIMIT_COUNT 1 REGEX "${LONGSHOT_PRIVATE_MARKER}")
  if(marker)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(longshot_header_checks)
  set(out_dir ${PROJECT_BINARY_DIR}/header_checks)
  get_property(targets GLOBAL PROPERTY LONGSHOT_HEADER_TARGETS)
  set(all_public "")
  foreach(target ${targets})
    get_property(dir GLOBAL PROPERTY LONGSHOT_HEADER_DIR_${target})
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    set(sources "")
    foreach(header ${headers})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${header})
      set(source ${out_dir}/alone/${rel}.cpp)
      # Twice: the second include must be a no-op (#pragma once).
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${rel}\"\n#include \"${rel}\"\n")
      list(APPEND sources ${source})
      longshot_is_private_header(${header} private)
      if(NOT private)
        string(APPEND all_public "#include \"${rel}\"\n")
      endif()
    endforeach()
    if(sources)
      add_library(header_check_${target} OBJECT ${sources})
      target_compile_options(header_check_${target} PRIVATE ${LONGSHOT_WARNINGS})
      target_link_libraries(header_check_${target} PRIVATE ${target})
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${out_dir}/all_public_headers.cpp CONTENT "${all_public}")
  add_library(header_check_all OBJECT ${out_dir}/all_public_headers.cpp)
  target_compile_options(header_check_all PRIVATE ${LONGSHOT_WARNINGS})
  target_link_libraries(header_check_all PRIVATE engine_core)

  # The include rule, re-checked whenever a source file changes.
  file(GLOB_RECURSE scanned CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp
       ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h
       ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  set(stamp ${out_dir}/private_includes.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/check_private_includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${scanned} ${PROJECT_SOURCE_DIR}/cmake/check_private_includes.cmake
    COMMENT "Checking that folder-private headers stay in their folders"
    VERBATIM)
  add_custom_target(private_includes_check ALL DEPENDS ${stamp})
endfunction()
