# Every library the engine layer stands on; tools/bootstrap installs the Debian packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(pugixml REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(MERROW_DEPS REQUIRED IMPORTED_TARGET
  epoxy egl openal vorbisfile freetype2 libzip stb
  libavformat libavcodec libavutil libswscale libswresample)
