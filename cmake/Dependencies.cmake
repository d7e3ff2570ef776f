# Debian's packages, wrapped as zm:: targets so that only the layers that may use them link them
# (cmake/Layers.cmake): SDL, ImGui and Box2D only the back-ends.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(box2d REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)  # the game's PNGs inflated in one go
find_package(X11 REQUIRED)  # the window asks the X server whether it renders on a graphics card

add_library(zm::sdl2 ALIAS PkgConfig::SDL2)
add_library(zm::sdl2_image ALIAS PkgConfig::SDL2_IMAGE)
add_library(zm::sdl2_ttf ALIAS PkgConfig::SDL2_TTF)
add_library(zm::sdl2_mixer ALIAS PkgConfig::SDL2_MIXER)
add_library(zm::cairo ALIAS PkgConfig::CAIRO)
add_library(zm::imgui ALIAS PkgConfig::IMGUI)
add_library(zm::png ALIAS PkgConfig::PNG)
add_library(zm::deflate ALIAS PkgConfig::DEFLATE)
add_library(zm::x11 ALIAS X11::X11)
add_library(zm_box2d INTERFACE)
target_link_libraries(zm_box2d INTERFACE box2d::box2d)
add_library(zm::box2d ALIAS zm_box2d)
# libcurl with the TLS library it runs on (the curl back-end keeps that library alive to exit).
add_library(zm_curl INTERFACE)
target_link_libraries(zm_curl INTERFACE CURL::libcurl OpenSSL::Crypto)
add_library(zm::curl ALIAS zm_curl)
