# Textures: artgen draws every image into ${ZM_GENERATED_DIR}/Textures/<name>.png (2 pixels per
# point) and the knife outlines into ${ZM_GENERATED_DIR}/Data/KnifeOutlines.json. It reruns
# whenever artgen itself is rebuilt; the stamp file stands for the whole set.
set(ZM_TEXTURES_DIR ${ZM_GENERATED_DIR}/Textures)
set(ZM_TEXTURES_STAMP ${ZM_TEXTURES_DIR}/.stamp)
add_custom_command(
  OUTPUT ${ZM_TEXTURES_STAMP} ${ZM_GENERATED_DIR}/Data/KnifeOutlines.json
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZM_TEXTURES_DIR}
  COMMAND $<TARGET_FILE:artgen> --out ${ZM_TEXTURES_DIR} --data ${ZM_GENERATED_DIR}/Data
  COMMAND ${CMAKE_COMMAND} -E touch ${ZM_TEXTURES_STAMP}
  DEPENDS artgen
  COMMENT "Drawing textures"
  VERBATIM)
add_custom_target(textures DEPENDS ${ZM_TEXTURES_STAMP})
add_dependencies(assets textures)
