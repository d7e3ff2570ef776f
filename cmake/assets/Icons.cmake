# The application icon at the desktop icon theme's sizes: artgen draws AppIcon afresh at each
# size into ${ZM_GENERATED_DIR}/Icons/<n>x<n>/apps/zmknife.png.
set(ZM_ICONS_DIR ${ZM_GENERATED_DIR}/Icons)
set(ZM_ICONS_STAMP ${ZM_ICONS_DIR}/.stamp)
add_custom_command(
  OUTPUT ${ZM_ICONS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZM_ICONS_DIR}
  COMMAND $<TARGET_FILE:artgen> --app-icons ${ZM_ICONS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZM_ICONS_STAMP}
  DEPENDS artgen
  COMMENT "Drawing the application icons"
  VERBATIM)
add_custom_target(appicons DEPENDS ${ZM_ICONS_STAMP})
add_dependencies(assets appicons)
