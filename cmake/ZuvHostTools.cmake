# In a cross build the tools that run during the build (the code page 932
# texts and table) are compiled for the build machine by its own compiler,
# at configure time, and stand in as imported programs.
find_program(ZUV_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)

function(zuv_host_tool name)
  set(tool "${PROJECT_BINARY_DIR}/build-tools/${name}")
  set(source "${PROJECT_SOURCE_DIR}/cmake/${name}.cc")
  if(NOT EXISTS "${tool}" OR "${source}" IS_NEWER_THAN "${tool}")
    file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/build-tools")
    execute_process(COMMAND "${ZUV_HOST_CXX}" -std=c++20 -O2 "${source}" -o "${tool}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "The build machine's compiler could not build ${name}")
    endif()
  endif()
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${tool}")
endfunction()

zuv_host_tool(sjis_texts)
zuv_host_tool(cp932_table)
