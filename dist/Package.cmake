# The Debian package: scripts/package builds it. Its library dependencies are read from the
# programs themselves (dpkg-shlibdeps, package dpkg-dev), so they follow the build machine's
# Qt, SQLite, shapelib, libcsv and libpq.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scrivana)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Scrivana developers <scrivana@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "letters from templates: fill-in wizard, form editor, settings")
# The long description below the summary line; CPack indents it as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Scrivana makes letters from forms. scvfill asks for a letter's values step by
step, merges them into the form's RTF template and opens the letter in the
word processor; it also makes letters without a window, one or one per row of
a CSV file. scvdesign edits the forms: variables, steps, the template and its
checker. scvprofile keeps each user's name, salutation and hot keys.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libreoffice-writer-nogui | libreoffice-writer, python3-uno, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
