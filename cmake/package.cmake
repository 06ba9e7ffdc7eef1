# `make deb`: a Debian package of what `make install` installs, under /usr.
set(ORBMEND_PACKAGE_CONTACT "Orbmend maintainers <orbmend@example.org>" CACHE STRING
  "Maintainer field of the Debian package")
set(ORBMEND_HOMEPAGE "https://example.org/orbmend" CACHE STRING
  "Where the source is published: the package's Homepage and its copyright file's Source")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbmend)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ORBMEND_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maintain the orbital element files of the Zenora satellite tracker")
# Wrapped as the control file shows it; a blank line starts a paragraph.
set(CPACK_PACKAGE_DESCRIPTION [[
Orbmend keeps the two binary files of the Zenora satellite-tracking program
up to date: the satellite name file and the Kep file, 100 slots each. It
reads Keplerian element bulletins: NASA two-line elements (TLE sets, with
or without a name line) or the TEXT/AMSAT keyword format.

UPDATE takes each satellite's newer element set, paired by catalogue number
or by name, and never an older one; RELOAD fills a range of slots from the
bulletin; PICK chooses the satellites for a range of slots from a whole
catalogue; LIST shows, dumps or prints the elements; SORT and CLEAR order
and reset slots. Saves write both files as one step, survive a crash, and
keep the old files.

It is a full-screen terminal program; --update, --reload and --list do the
same work without a screen, for cron jobs and scripts.]])
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORBMEND_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# LIST p hands its listing to lp; everything else works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
include(CPack)
