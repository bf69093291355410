# add_sjis_texts(TARGET file.h.in ...): each template (UTF-8 texts in TEXT(...)
# lines) becomes a header of code page 932 bytes under the build tree, at the
# same relative path without ".in"; TARGET gets it as a dependency.
function(add_sjis_texts target)
  foreach(template IN LISTS ARGN)
    get_filename_component(template_path "${template}" ABSOLUTE)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${template_path}")
    string(REGEX REPLACE "\\.in$" "" rel "${rel}")
    set(header "${PROJECT_BINARY_DIR}/generated/${rel}")
    get_filename_component(header_dir "${header}" DIRECTORY)
    add_custom_command(
      OUTPUT "${header}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${header_dir}"
      COMMAND sjis_texts "${template_path}" "${header}"
      DEPENDS sjis_texts "${template_path}"
      COMMENT "Code page 932 texts: ${rel}"
      VERBATIM)
    target_sources(${target} PRIVATE "${header}")
  endforeach()
  target_include_directories(${target} PUBLIC "${PROJECT_BINARY_DIR}/generated")
endfunction()

# zuv_sources(VAR [EXCLUDE names...]): the .cc files of the current folder
# that are neither tests nor benchmarks.
function(zuv_sources var)
  cmake_parse_arguments(S "" "" "EXCLUDE" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cc")
  set(result)
  foreach(f IN LISTS all)
    get_filename_component(n "${f}" NAME)
    if(n MATCHES "_test\\.cc$" OR n MATCHES "_bench\\.cc$")
      continue()
    endif()
    list(FIND S_EXCLUDE "${n}" idx)
    if(idx EQUAL -1)
      list(APPEND result "${f}")
    endif()
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# zuv_test_sources(VAR): the *_test.cc files of a folder.
function(zuv_test_sources var)
  file(GLOB all CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc")
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# zuv_texts(TARGET): every *.h.in text template of the folder.
function(zuv_texts target)
  file(GLOB templates CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h.in")
  add_sjis_texts(${target} ${templates})
endfunction()

# zuv_library(NAME sources...): a static library; a folder whose sources are
# still to come gets an empty unit so that the tree configures.
function(zuv_library name)
  set(sources ${ARGN})
  if(NOT sources)
    set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cc")
  endif()
  add_library(${name} STATIC ${sources})
endfunction()
