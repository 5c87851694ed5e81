# SPDX-License-Identifier: GPL-3.0-or-later
# morvanex_add_qt_test(<name> <sources>... LIBS <libraries>...): one Qt Test
# executable and its test, run on the offscreen platform.
function(morvanex_add_qt_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "LIBS")
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test-support Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/runtime-${name}"
    LABELS "gui")
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/runtime-${name})
  file(CHMOD ${CMAKE_CURRENT_BINARY_DIR}/runtime-${name} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
