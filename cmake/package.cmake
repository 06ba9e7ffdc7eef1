# `make deb`: a Debian package of what `make install` installs, under /usr.
set(ORBMEND_PACKAGE_CONTACT "Orbmend maintainers <orbmend@example.org>" CACHE STRING
  "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbmend)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ORBMEND_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maintain the orbital element files of the Zenora satellite tracker")
set(CPACK_PACKAGE_DESCRIPTION
  "Orbmend updates, reloads, lists, sorts and clears the 100 slots of Zenora's satellite name file and Kep file from Keplerian element bulletins (NASA two- and three-line sets, TEXT/AMSAT keyword format). It is a full-screen terminal program, and it runs UPDATE, RELOAD and LIST without a screen for cron and scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# LIST p hands its listing to lp; everything else works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
include(CPack)
