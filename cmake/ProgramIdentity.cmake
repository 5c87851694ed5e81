# SPDX-License-Identifier: GPL-3.0-or-later
# The program's identity in its code, from the project's definitions: the window's caption (the
# project's name in capitals with its major and minor version) and the desktop id.
string(TOUPPER "${PROJECT_NAME}" caption_name)
set(MORVANEX_WINDOW_CAPTION "${caption_name} ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/program_identity.h.in
               ${PROJECT_BINARY_DIR}/generated/program_identity.h @ONLY)
add_library(program-identity INTERFACE)
target_include_directories(program-identity INTERFACE ${PROJECT_BINARY_DIR}/generated)
