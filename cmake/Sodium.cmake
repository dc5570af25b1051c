# Sodium::sodium, the libsodium the catalogue checks signatures with: on Linux
# the system's package (libsodium-dev, found through pkg-config). The Windows
# build makes the same target from Debian's sources (WindowsDependencies.cmake).
if(CMAKE_CROSSCOMPILING)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(sodium REQUIRED IMPORTED_TARGET GLOBAL libsodium)
add_library(Sodium::sodium ALIAS PkgConfig::sodium)
