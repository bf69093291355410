# In a cross build the tools that run during the build (the code page 932
# texts) are compiled for the build machine by its own compiler, at
# configure time, and stand in as an imported program.
find_program(ZUV_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(zuv_host_tool "${PROJECT_BINARY_DIR}/build-tools/sjis_texts")
if(NOT EXISTS "${zuv_host_tool}" OR
   "${PROJECT_SOURCE_DIR}/cmake/sjis_texts.cc" IS_NEWER_THAN "${zuv_host_tool}")
  file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/build-tools")
  execute_process(
    COMMAND "${ZUV_HOST_CXX}" -std=c++20 -O2 "${PROJECT_SOURCE_DIR}/cmake/sjis_texts.cc"
            -o "${zuv_host_tool}"
    RESULT_VARIABLE zuv_host_result)
  if(NOT zuv_host_result EQUAL 0)
    message(FATAL_ERROR "The build machine's compiler could not build sjis_texts")
  endif()
endif()
add_executable(sjis_texts IMPORTED GLOBAL)
set_target_properties(sjis_texts PROPERTIES IMPORTED_LOCATION "${zuv_host_tool}")
