# cmake -DROOT=<folder> -P check_private_includes.cmake
# Fails, listing each offending line, when a file under ROOT/{src,tests,bench,fuzz} includes a
# header private to a folder of ROOT/src that is not its own folder. A header is private when one
# of its first lines starts with "// Private to this folder" (see header_checks.cmake).
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<folder> -P check_private_includes.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

file(GLOB_RECURSE headers ${ROOT}/src/*.h)
set(private "")
foreach(header ${headers})
  file(STRINGS ${header} marker LIMIT_INPUT 1024 LIMIT_COUNT 1 REGEX "^// Private to this folder")
  if(marker)
    list(APPEND private ${header})
  endif()
endforeach()

file(GLOB_RECURSE files ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
     ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp ${ROOT}/fuzz/*.cpp)
set(offences "")
foreach(file ${files})
  get_filename_component(file_dir ${file} DIRECTORY)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" name "${line}")
    # Resolve as the compiler would: next to the including file, then from src/.
    foreach(base ${file_dir} ${ROOT}/src)
      get_filename_component(target "${base}/${name}" ABSOLUTE)
      if(EXISTS ${target})
        break()
      endif()
    endforeach()
    if(target IN_LIST private)
      get_filename_component(target_dir ${target} DIRECTORY)
      if(NOT target_dir STREQUAL file_dir)
        file(RELATIVE_PATH rel_file ${ROOT} ${file})
        file(RELATIVE_PATH rel_target ${ROOT} ${target})
        list(APPEND offences "${rel_file}: includes ${rel_target}, private to its folder")
      endif()
    endif()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n" text)
  message(FATAL_ERROR "folder-private headers included from outside their folder:\n${text}")
endif()
