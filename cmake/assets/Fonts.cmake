# Bitmap fonts: fontgen draws each entry of the "bitmapFonts" section of Fonts/fonts.json into
# ${ZM_GENERATED_DIR}/Fonts/<name>.png (glyph atlas) and <name>.json (metrics). The stamp file
# stands for the whole set.
set(ZM_FONTS_DIR ${ZM_GENERATED_DIR}/Fonts)
set(ZM_FONTS_STAMP ${ZM_FONTS_DIR}/.stamp)
add_custom_command(
  OUTPUT ${ZM_FONTS_STAMP}
  COMMAND $<TARGET_FILE:fontgen> --table ${ZM_RESOURCE_DIR}/Fonts/fonts.json --out ${ZM_FONTS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZM_FONTS_STAMP}
  DEPENDS fontgen ${ZM_RESOURCE_DIR}/Fonts/fonts.json
  COMMENT "Drawing bitmap fonts"
  VERBATIM)
add_custom_target(bitmapfonts DEPENDS ${ZM_FONTS_STAMP})
add_dependencies(assets bitmapfonts)
