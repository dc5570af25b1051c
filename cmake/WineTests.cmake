# The Windows test programs run under wine64 through CTest, as the Linux ones
# do: `ctest --timeout` stops a program that hangs. CTest starts each program
# through run-test (tests/wine/run-test.in, configured into the build folder
# with the prefix, the locale and the folder for pictures that
# scripts/test-windows prepares), the build's crosscompiling emulator.
# Nothing of this without QVX_WINE: the package's builds never run a test.
set(QVX_WINE "" CACHE FILEPATH "wine64, which runs the Windows test programs")
set(QVX_WINESERVER "" CACHE FILEPATH "Wine's wineserver")
set(QVX_WINE_PREFIX "" CACHE PATH "the Wine prefix of the test programs")
set(QVX_WINE_LOCALE "" CACHE PATH "the folder of Wine's compiled zh_CN.UTF-8 locale")
set(QVX_WINE_SHOTS "" CACHE PATH "where the window tests save their pictures")

if(NOT WIN32 OR NOT CMAKE_CROSSCOMPILING OR NOT QVX_WINE)
  return()
endif()
configure_file("${PROJECT_SOURCE_DIR}/tests/wine/run-test.in" "${PROJECT_BINARY_DIR}/run-test"
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE)
set(QVX_WINE_RUN_TEST "${PROJECT_BINARY_DIR}/run-test")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QVX_WINE_RUN_TEST}")
