# Sound effects and music tracks, synthesised by tools/soundgen into generated/Sounds/<stem>.wav.
if(TARGET soundgen OR EXISTS ${CMAKE_SOURCE_DIR}/tools/soundgen/CMakeLists.txt)
  set(ZM_SOUNDS_STAMP ${ZM_GENERATED_DIR}/Sounds/.stamp)
  add_custom_command(OUTPUT ${ZM_SOUNDS_STAMP}
    COMMAND soundgen --out ${ZM_GENERATED_DIR}/Sounds
    COMMAND ${CMAKE_COMMAND} -E touch ${ZM_SOUNDS_STAMP}
    DEPENDS soundgen
    COMMENT "Synthesising sounds"
    VERBATIM)
  add_custom_target(sounds DEPENDS ${ZM_SOUNDS_STAMP})
  add_dependencies(assets sounds)
endif()
