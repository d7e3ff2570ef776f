# ZM_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer.
# Line tables only (-g1): reports keep file and line, and the tree stays a few GB smaller.
option(ZM_SANITIZE "Build with ASan and UBSan" OFF)
if(ZM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
