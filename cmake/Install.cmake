# `cmake --install`: the game, its bundle (the committed resources and the generated assets) under
# share/zmknife, where an installed program looks for it, the desktop entry and the icons.
include(GNUInstallDirs)
install(TARGETS zmknife RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed game carries no debug information or symbol table, with or without `--strip`
# (a build with debug information is several times the size of the program).
if(CMAKE_STRIP)
  install(CODE "
    set(zm_installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zmknife\")
    if(EXISTS \"\${zm_installed}\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all \"\${zm_installed}\" RESULT_VARIABLE zm_strip)
      if(NOT zm_strip EQUAL 0)
        message(FATAL_ERROR \"cannot strip \${zm_installed}\")
      endif()
    endif()")
endif()
install(DIRECTORY ${ZM_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zmknife/resources
        PATTERN "Desktop" EXCLUDE)
install(DIRECTORY ${ZM_GENERATED_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zmknife/generated
        PATTERN "Icons" EXCLUDE
        PATTERN ".stamp" EXCLUDE
        PATTERN "*.tmp" EXCLUDE)
install(FILES ${ZM_RESOURCE_DIR}/Desktop/zmknife.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZM_GENERATED_DIR}/Icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        PATTERN ".stamp" EXCLUDE)
