# `cmake --install`: the game, its bundle (the committed resources and the generated assets) under
# share/zmknife, where an installed program looks for it, the desktop entry and the icons.
include(GNUInstallDirs)
install(TARGETS zmknife RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${ZM_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zmknife/resources
        PATTERN "Desktop" EXCLUDE)
install(DIRECTORY ${ZM_GENERATED_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zmknife/generated
        PATTERN "Icons" EXCLUDE
        PATTERN ".stamp" EXCLUDE
        PATTERN "*.tmp" EXCLUDE)
install(FILES ${ZM_RESOURCE_DIR}/Desktop/zmknife.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZM_GENERATED_DIR}/Icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        PATTERN ".stamp" EXCLUDE)
