# Installs the build in BUILD_DIR under PREFIX (emptied first) and fails unless the installed
# game carries no symbol table and no debug information.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
execute_process(COMMAND "${READELF}" -S --wide "${PREFIX}/bin/zmknife" OUTPUT_VARIABLE sections RESULT_VARIABLE read)
file(REMOVE_RECURSE "${PREFIX}")
if(NOT read EQUAL 0)
  message(FATAL_ERROR "cannot read the installed game's sections")
endif()
if(sections MATCHES "\\.symtab|\\.debug_")
  message(FATAL_ERROR "the installed game is not stripped")
endif()
