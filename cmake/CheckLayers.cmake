cmake_minimum_required(VERSION 3.25)
# Run as a script: cmake -DROOT=<source tree> -DTABLE=<layers.cmake> -P CheckLayers.cmake
#
# Every project include of a source or header must name a header of the file's own library or
# of a library that its library links, directly or through others. Files under tests/, fuzz/
# and bench/ count as their folder's. A folder belongs to the library whose sources it holds;
# a header-only subfolder belongs to its nearest parent that does.
include("${TABLE}")

set(owner_of)
foreach(library IN LISTS libraries)
  foreach(folder IN LISTS folders_${library})
    string(MAKE_C_IDENTIFIER "${folder}" key)
    set(owner_${key} ${library})
  endforeach()
endforeach()

# The library of the folder `folder` (a path relative to ROOT), or empty.
function(library_of folder out)
  string(REGEX REPLACE "/(tests|fuzz|bench)(/.*)?$" "" folder "${folder}")
  while(NOT folder STREQUAL "" AND NOT folder STREQUAL ".")
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(DEFINED owner_${key})
      set(${out} ${owner_${key}} PARENT_SCOPE)
      return()
    endif()
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(faults)
foreach(library IN LISTS libraries)
  foreach(folder IN LISTS folders_${library})
    file(GLOB_RECURSE files "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp")
    foreach(path IN LISTS files)
      file(RELATIVE_PATH relative "${ROOT}" "${path}")
      get_filename_component(own_folder "${relative}" DIRECTORY)
      library_of("${own_folder}" own)
      if(NOT own STREQUAL library)
        continue()  # a subfolder of its own library, checked there
      endif()
      file(STRINGS "${path}" includes REGEX "^#include \"[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        if(NOT EXISTS "${ROOT}/${header}")
          continue()  # not a project header
        endif()
        get_filename_component(header_folder "${header}" DIRECTORY)
        library_of("${header_folder}" target)
        if(target STREQUAL "" OR target STREQUAL own OR target IN_LIST reach_${own})
          continue()
        endif()
        list(APPEND faults "${relative} (${own}) includes ${header} (${target})")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the library layers:\n  ${text}\n"
                      "Link the library, or move the code to the layer it belongs to.")
endif()
