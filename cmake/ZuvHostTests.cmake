# Test files that make their texts with the C library's iconv, which only
# the Linux host has: left out on Windows and in the browser build alike.
set(ZUV_ICONV_TESTS
  "readings/cp932_from_test.cc|makes its texts with the C library's iconv"
  "readings/degraded_forms_test.cc|makes its texts with the C library's iconv"
  "readings/line_readings_test.cc|makes its texts with the C library's iconv"
  "readings/mail_body_test.cc|makes its texts with the C library's iconv"
  "readings/no_false_restore_test.cc|makes its texts with the C library's iconv"
  "tools/ish/line_structure_forms_test.cc|makes its texts with the C library's iconv"
  "frontend/restore/scan_header_forms_test.cc|makes its texts with the C library's iconv"
  "e2e/read_forms_test.cc|makes its texts with the C library's iconv"
  "tools/ish/ish_read_forms_test.cc|makes its texts with the C library's iconv"
)

# Test files and single tests (Suite.Name) that need what only a POSIX host
# has, with the reason; on Windows they are left out, each named in the
# configure output, and the Windows counterparts stand in dos/win32 and
# e2e/windows.
set(ZUV_POSIX_ONLY_TESTS
  "tools/lha/program_test.cc|runs 7-Zip, bsdtar and lhasa through a POSIX shell"
  "CommandComTest.ProgramAlongPathGetsDosArguments|its program along PATH is a shell script"
  "CommandComTest.ProgramOutputRedirected|its program along PATH is a shell script"
  "CommandComTest.ChildStatusIsPassedOn|its program along PATH is a shell script"
  "HdrcutProgram.FullDiskEndsWithStatusOneAndLeavesTheFileAsItWas|a full disk through RLIMIT_FSIZE"
  "HdrcutProgram.AKillNeverLeavesACutFileUnderTheName|a kill by SIGALRM at a set moment"
  "HdrcutProgram.DevicesFifosAndUnreadableListsAreRefused|mkfifo, mknod and /proc"
  "CommandComTest.HostProgramGetsHostPathsOfExistingEntries|its host program is a shell script"
  "IshProgram.AFifoOrADeviceIsRefusedAtOnce|mkfifo and the host's /dev"
  "IshProgram.AFullDiskLeavesNoCutFile|a full disk through RLIMIT_FSIZE"
  "IshProgram.ATextCutByAFullDiskIsAFailure|a full disk through RLIMIT_FSIZE"
  "JapaneseNames.PostedAndRestoredUnderTheirHostNames|UTF-8 host names are the Linux layer's mapping"
  "HostFiles.AFifoAmongTheInputsIsRefusedWithoutAHang|mkfifo"
  "HostFiles.AFifoAsResponseFileIsRefusedWithoutAHang|mkfifo"
  "HostFiles.LinksPlantedUnderTheNamesTheFrontEndWritesAreNotFollowed|symbolic links"
  "HostPaths.*|Linux host paths and a shell-script editor"
  "FullDisk.*|a full disk through RLIMIT_FSIZE"
  "Interrupted.*|POSIX signals at set moments"
  "TwoRuns.ALockLeftByAKilledRunIsTakenOverByTheNextRun|a kill by SIGKILL"
  "e2e/interrupt_test.cc|SIGINT from an LD_PRELOAD shim and a shell-script tool"
  "e2e/failed_open_test.cc|an LD_PRELOAD shim whose fdopen fails"
  "e2e/killed_interpreter_test.cc|POSIX signals and a shell-script stand-in"
  ${ZUV_ICONV_TESTS}
)

# The browser build runs its tests under node, with no host layer (a browser
# has no processes and no host files): every test that starts a program as a
# host process, uses the host layer, or makes its texts with the host's iconv
# is left out there.
set(ZUV_WEB_LEFT_OUT_TESTS
  "tools/command/command_com_test.cc|starts COMMAND.COM as a host process"
  "tools/ish/program_test.cc|starts ISH.COM as a host process"
  "tools/lha/program_test.cc|starts LHA.EXE and its peers as host processes"
  "hdrcut/hdrcut_program_test.cc|starts HDRCUT.EXE as a host process"
  "MemberMtime.Cases|emscripten 3.1.6's mktime gives 32-bit seconds: no DOS time past 2038"
  ${ZUV_ICONV_TESTS}
)

# zuv_host_test_filter(VAR): a GoogleTest filter leaving out the single
# tests of the list on this host ("" when none).
function(zuv_host_test_filter var)
  set(filter "")
  set(left_out)
  if(WIN32)
    set(left_out ${ZUV_POSIX_ONLY_TESTS})
  elseif(EMSCRIPTEN)
    set(left_out ${ZUV_WEB_LEFT_OUT_TESTS})
  endif()
  if(left_out)
    foreach(entry IN LISTS left_out)
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 name)
      list(GET parts 1 why)
      if(NOT name MATCHES "\\.cc$")
        list(APPEND names "${name}")
      endif()
    endforeach()
    if(names)
      list(JOIN names ":" joined)
      set(filter "-${joined}")
    endif()
  endif()
  set(${var} "${filter}" PARENT_SCOPE)
endfunction()

if(WIN32 OR EMSCRIPTEN)
  set(left_out ${ZUV_POSIX_ONLY_TESTS})
  set(where "Windows")
  if(EMSCRIPTEN)
    set(left_out ${ZUV_WEB_LEFT_OUT_TESTS})
    set(where "the web")
  endif()
  foreach(entry IN LISTS left_out)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 why)
    if(NOT name MATCHES "\\.cc$")
      message(STATUS "Left out on ${where}: ${name} (${why})")
    endif()
  endforeach()
endif()

# zuv_leave_out_host_tests(LIST_VAR): takes out of the list the files that
# cannot run on the target host.
function(zuv_leave_out_host_tests list_var)
  if(WIN32)
    set(left_out ${ZUV_POSIX_ONLY_TESTS})
    set(where "Windows")
  elseif(EMSCRIPTEN)
    set(left_out ${ZUV_WEB_LEFT_OUT_TESTS})
    set(where "the web")
  else()
    return()
  endif()
  set(kept)
  foreach(file IN LISTS ${list_var})
    get_filename_component(absolute "${file}" ABSOLUTE)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${absolute}")
    set(reason "")
    foreach(entry IN LISTS left_out)
      string(REPLACE "|" ";" parts "${entry}")
      list(GET parts 0 name)
      list(GET parts 1 why)
      if(relative STREQUAL name)
        set(reason "${why}")
      endif()
    endforeach()
    if(reason)
      message(STATUS "Left out on ${where}: ${relative} (${reason})")
    else()
      list(APPEND kept "${file}")
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()
