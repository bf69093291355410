# Test files that need what only a POSIX host has, with the reason; on
# Windows they are left out, each named in the configure output, and
# dos/win32 holds their counterparts.
set(ZUV_POSIX_ONLY_TESTS
  "tools/lha/program_test.cc|runs 7-Zip, bsdtar and lhasa through a POSIX shell"
)

# zuv_leave_out_host_tests(LIST_VAR): takes out of the list the files that
# cannot run on the target host.
function(zuv_leave_out_host_tests list_var)
  if(NOT WIN32)
    return()
  endif()
  set(kept)
  foreach(file IN LISTS ${list_var})
    get_filename_component(absolute "${file}" ABSOLUTE)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${absolute}")
    set(reason "")
    foreach(entry IN LISTS ZUV_POSIX_ONLY_TESTS)
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 name)
      list(GET parts 1 why)
      if(relative STREQUAL name)
        set(reason "${why}")
      endif()
    endforeach()
    if(reason)
      message(STATUS "Left out on Windows: ${relative} (${reason})")
    else()
      list(APPEND kept "${file}")
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()
