# Helpers that keep every area's CMakeLists short and alike.
set(LONGSHOT_WARNINGS -Wall -Wextra)
if(LONGSHOT_WERROR)
  list(APPEND LONGSHOT_WARNINGS -Werror)
endif()

# longshot_library(<target> DEPS <targets...>): a static library of every .cpp in the current folder.
function(longshot_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  longshot_headers(${target})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${LONGSHOT_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# longshot_test(<area> [NO_LEAK_CHECK] [RESOURCE_LOCK <name>] DEPS <targets...>): one test program per folder under tests/,
# every case labelled with the folder's name so that `ctest -L <area>` runs one area.
# NO_LEAK_CHECK: in the sanitizer build the cases run without the leak check (address and
# undefined-behaviour errors are still fatal); for tests over a GL driver that is unloaded with
# blocks still held, which no suppression can name.
# RESOURCE_LOCK <name>: no two cases holding the same name run at once (window tests share one X
# server, where one test's window would take another's focus or pointer grab).
# E2E <filter>: the cases matching the GoogleTest filter ("RangeEndToEnd.*") are end-to-end tests and
# carry the label e2e as well, so `ctest -L e2e` runs every area's end-to-end cases.
function(longshot_test area)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK" "RESOURCE_LOCK;E2E" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${area})
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${LONGSHOT_WARNINGS})
  target_link_libraries(${target} PRIVATE test_support ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  set(properties "")
  if(LONGSHOT_SANITIZE AND ARG_NO_LEAK_CHECK)
    set(properties ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0")
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  # A case that calls GTEST_SKIP (no display for a window test) is reported as skipped, not passed.
  set(skipped SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  if(NOT ARG_E2E)
    gtest_discover_tests(${target} PROPERTIES LABELS ${area} ${skipped} ${properties} DISCOVERY_TIMEOUT 60)
    return()
  endif()
  gtest_discover_tests(${target} TEST_FILTER "-${ARG_E2E}" PROPERTIES LABELS ${area} ${skipped} ${properties}
                       DISCOVERY_TIMEOUT 60)
  gtest_discover_tests(${target} TEST_FILTER "${ARG_E2E}" TEST_LIST ${target}_e2e PROPERTIES LABELS ${area}
                       ${skipped} ${properties} DISCOVERY_TIMEOUT 60)
  # A list-valued label does not survive the discovery script's argument passing; CTest adds the
  # second label itself, after the discovered cases are read.
  set(labels ${CMAKE_CURRENT_BINARY_DIR}/${target}_e2e_labels.cmake)
  file(WRITE ${labels} "foreach(t IN LISTS ${target}_e2e)\n"
                       "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${area};e2e\")\n" "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
endfunction()
