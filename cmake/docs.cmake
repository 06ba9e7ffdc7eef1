# The files installed beside the binary. The manual page and the changelog
# are compressed as Debian wants them: gzip -9n keeps no name or time stamp,
# so the same text always gives the same bytes. The copyright file, in
# Debian's machine-readable form, is made from LICENSE, the one copy of the
# licence.
find_program(ORBMEND_GZIP gzip REQUIRED)

set(ORBMEND_GZ_DIR ${CMAKE_BINARY_DIR}/gz)

# NAME.gz in ORBMEND_GZ_DIR from SOURCE, through a copy, so that SOURCE stays
# as it is.
function(orbmend_gzip source name)
  add_custom_command(OUTPUT ${ORBMEND_GZ_DIR}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${ORBMEND_GZ_DIR}/${name}
    COMMAND ${ORBMEND_GZIP} -9nf ${ORBMEND_GZ_DIR}/${name}
    DEPENDS ${source}
    VERBATIM)
endfunction()

orbmend_gzip(${CMAKE_BINARY_DIR}/orbmend.1 orbmend.1)
orbmend_gzip(${CMAKE_SOURCE_DIR}/CHANGELOG changelog)
add_custom_target(orbmend_docs ALL DEPENDS ${ORBMEND_GZ_DIR}/orbmend.1.gz ${ORBMEND_GZ_DIR}/changelog.gz)

# LICENSE: a title, the copyright line, then the licence text. The text goes
# into the copyright file indented by one space, with " ." for a blank line.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE: no copyright line followed by the licence text")
endif()
set(ORBMEND_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" text)
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text "${text}")
set(ORBMEND_LICENSE_TEXT " ${text}")
configure_file(cmake/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)

install(FILES ${ORBMEND_GZ_DIR}/orbmend.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md ${ORBMEND_GZ_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
