# The Windows release: `cmake --install` (or `cpack`, a ZIP) gives one folder
# with the five programs, the example settings file and a README for Windows
# users, all at its top so that the folder can go on PATH as it is.
install(FILES "${PROJECT_SOURCE_DIR}/samples/ZUV-ISH.DEF" DESTINATION . RENAME ZUV-ISH.DEF.example)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/windows/README-Windows.txt" DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zuv-ish)
set(CPACK_PACKAGE_FILE_NAME "zuv-ish-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
