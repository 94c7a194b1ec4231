# Project-wide build helpers: warnings, sanitizers, test executables, header checks.

add_library(mavrelund_options INTERFACE)
target_compile_options(mavrelund_options INTERFACE -Wall -Wextra)
target_include_directories(mavrelund_options INTERFACE "${PROJECT_SOURCE_DIR}")
if(MAVRELUND_FUZZ)
  # Coverage for libFuzzer in every library; the sanitizers come with it.
  set(MAVRELUND_SANITIZE ON)
  target_compile_options(mavrelund_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(MAVRELUND_SANITIZE)
  target_compile_options(mavrelund_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(mavrelund_options INTERFACE -fsanitize=address,undefined)
endif()

# mavrelund_library(<target> [STATIC|OBJECT] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Every such library takes part in the layer check (see mavrelund_layer_check).
function(mavrelund_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC mavrelund_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY MAVRELUND_LIBRARIES ${name})
endfunction()

# mavrelund_test(<target> SOURCES ... DEPS ... [LABELS ...])
# One executable per module folder; every TEST inside becomes its own CTest case.
function(mavrelund_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE mavrelund_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    MAVRELUND_FIXTURES_DIR="${MAVRELUND_FIXTURES_DIR}"
    MAVRELUND_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()

# mavrelund_check_headers(<target> <dir>): one translation unit per header in <dir>, built
# against <target>, so a header that does not compile on its own breaks the build.
function(mavrelund_check_headers target dir)
  if(NOT MAVRELUND_CHECK_HEADERS)
    return()
  endif()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${dir}/*.hpp")
  list(FILTER headers EXCLUDE REGEX "/(tests|bench)/")
  set(units)
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${header}" stem)
    set(unit "${CMAKE_CURRENT_BINARY_DIR}/header_check/${stem}.cpp")
    if(NOT EXISTS "${unit}")
      file(WRITE "${unit}" "#include \"${header}\"\n")
    endif()
    list(APPEND units "${unit}")
  endforeach()
  if(units)
    file(RELATIVE_PATH place "${PROJECT_SOURCE_DIR}" "${dir}")
    string(MAKE_C_IDENTIFIER "${place}" place)
    add_library(${place}_header_check OBJECT ${units})
    target_link_libraries(${place}_header_check PRIVATE ${target})
  endif()
endfunction()

# mavrelund_fuzz(<target> SOURCES ... DEPS ...): a libFuzzer target, label "fuzz".
# The CTest case runs the fuzzer for a short, bounded time over its corpus folder.
function(mavrelund_fuzz name)
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;DEPS" ${ARGN})
  if(NOT MAVRELUND_FUZZ)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 60)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE mavrelund_options ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus "${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus")
  file(MAKE_DIRECTORY "${corpus}")
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -timeout=10 "${corpus}")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 0)
endfunction()

# mavrelund_bench(<target> SOURCES ... DEPS ...): a Google Benchmark executable, label "bench".
function(mavrelund_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT MAVRELUND_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE mavrelund_options ${ARG_DEPS} benchmark::benchmark)
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.5)
  set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 1800)
endfunction()

# mavrelund_layer_check(): after every library is defined, writes which folders each library
# builds and which libraries its link line reaches, and adds a build step that fails when a
# source or header includes a header of a library its own library does not link. The link
# lines are the map of the layers; this step keeps the includes on it.
function(_mavrelund_reach name out)
  get_property(ours GLOBAL PROPERTY MAVRELUND_LIBRARIES)
  get_target_property(direct ${name} LINK_LIBRARIES)
  set(reach)
  foreach(dep IN LISTS direct)
    if(dep IN_LIST ours)
      _mavrelund_reach(${dep} below)
      list(APPEND reach ${dep} ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(${out} "${reach}" PARENT_SCOPE)
endfunction()

function(mavrelund_layer_check)
  get_property(ours GLOBAL PROPERTY MAVRELUND_LIBRARIES)
  set(table "")
  set(roots)
  foreach(name IN LISTS ours)
    get_target_property(sources ${name} SOURCES)
    get_target_property(home ${name} SOURCE_DIR)
    set(folders)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${home}/${source}")
      endif()
      get_filename_component(folder "${source}" DIRECTORY)
      file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${folder}")
      list(APPEND folders "${folder}")
    endforeach()
    list(REMOVE_DUPLICATES folders)
    _mavrelund_reach(${name} reach)
    string(APPEND table "set(folders_${name} \"${folders}\")\nset(reach_${name} \"${reach}\")\n")
    list(APPEND roots ${folders})
  endforeach()
  string(APPEND table "set(libraries \"${ours}\")\n")
  set(table_file "${PROJECT_BINARY_DIR}/layers.cmake")
  file(WRITE "${table_file}" "${table}")

  list(REMOVE_DUPLICATES roots)
  set(files)
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${root}/*.hpp"
         "${PROJECT_SOURCE_DIR}/${root}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(stamp "${PROJECT_BINARY_DIR}/layer_check.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -DROOT=${PROJECT_SOURCE_DIR} -DTABLE=${table_file}
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${files} "${table_file}" "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
    COMMENT "Checking that includes follow the library layers"
    VERBATIM)
  add_custom_target(layer_check ALL DEPENDS "${stamp}")
endfunction()
