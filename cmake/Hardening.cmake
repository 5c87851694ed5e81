# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its own packages with (dpkg-buildflags, hardening=+all): checked
# buffer functions, stack protection, format strings checked, relocations read-only and bound at
# start. The compilers here make position-independent executables by default. The sanitizer and
# fuzzing builds check memory their own way and go without.
option(MORVANEX_HARDENING "Build with the hardening flags of Debian's packages" ON)
if(MORVANEX_HARDENING AND NOT MORVANEX_SANITIZE AND NOT MORVANEX_FUZZ)
  # The checked functions need an optimised build (glibc warns without one).
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
