# Generated textures, sounds and font atlases; the asset tools add their rules here.
add_custom_target(assets ALL)
