# Generated textures, sounds and font atlases. Each asset tool adds its rules in a file of
# cmake/assets/ and hangs its outputs on the `assets` target.
add_custom_target(assets ALL)
file(GLOB ZM_ASSET_RULES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/assets/*.cmake)
foreach(rule ${ZM_ASSET_RULES})
  include(${rule})
endforeach()
