# The Debian package: the five programs and their lower-case links in
# /usr/bin, the manual pages, the example settings file, and the copyright
# file and changelog that every Debian package carries. cpack -G DEB in
# the build folder makes it; scripts/deb-check installs, runs and removes it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zuv-ish)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "zuv-ish")
set(CPACK_PACKAGE_CONTACT "zuv-ish developers <zuv-ish@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "post files as ISH texts and restore them from logs and mails")
set(CPACK_PACKAGE_DESCRIPTION
    "zuv-ish restores the ISH texts found in saved conference logs and mails\n"
    "and posts files as ISH texts, driving its own ISH.COM, LHA.EXE and\n"
    "COMMAND.COM, as the DOS front end ZUV-ISH did. hdrcut removes MacBinary\n"
    "headers.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The shared libraries the programs link (liblhasa0, libstdc++6, libc6,
# whose gconv modules hold the code page 932 conversion).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

# The changelog of a native package, gzipped as the manual pages are.
configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in" "${PROJECT_BINARY_DIR}/packaging/changelog" @ONLY)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
  COMMAND "${ZUV_GZIP}" -9nkf changelog
  DEPENDS "${PROJECT_BINARY_DIR}/packaging/changelog"
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}/packaging"
  COMMENT "Compressing the changelog")
add_custom_target(package_changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright" "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION share/doc/zuv-ish)
include(CPack)
