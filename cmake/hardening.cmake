# The hardening that Debian's dpkg-buildflags gives a package built with
# hardening=+all, for the optimised builds (make all, make install, make deb,
# make bench). The Debug test build has the sanitizers instead, and
# _FORTIFY_SOURCE needs an optimised build: glibc warns about it at -O0.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# PIE in every build: compiled as position-independent code, linked with -pie.
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(ORBMEND_HARDENING_COMPILE
  # Some compilers define it already, at another level; ours is the one that counts.
  -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2
  -fstack-protector-strong
  -Wformat -Werror=format-security)
# Not every target has these (-fcf-protection is x86 only).
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "ORBMEND_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    list(APPEND ORBMEND_HARDENING_COMPILE ${flag})
  endif()
endforeach()

set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${optimised}:${ORBMEND_HARDENING_COMPILE}>")
add_link_options("$<${optimised}:-Wl,-z,relro;-Wl,-z,now>")
