# libsodium (signature checks of mirror indexes) as Sodium::sodium: from
# pkg-config on Linux; the Windows build makes it in WindowsDependencies.cmake.
if(NOT WIN32 AND NOT TARGET Sodium::sodium)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
  add_library(Sodium::sodium ALIAS PkgConfig::SODIUM)
endif()
