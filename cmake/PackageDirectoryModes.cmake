# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack after it has installed the program into its staging tree and before it packs that
# tree (CPACK_PRE_BUILD_SCRIPTS). CPack makes the staging directories under the builder's umask and
# packs the modes it finds, so that a umask of 027 or 077 would give the package directories that
# others cannot enter. Debian's directories are 0755; the installed files already have their modes.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                     WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
