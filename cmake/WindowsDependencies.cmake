# Third-party code for the Windows build, from Debian's packages and never
# copied into the repository: jsoncpp from the unpacked source package
# `libjsoncpp` (QVX_JSONCPP_SOURCE_DIR, fetched by scripts/test-windows) and
# GoogleTest from /usr/src/googletest (package `googletest`). Both become the
# same targets the Linux build finds as installed packages.
set(QVX_JSONCPP_SOURCE_DIR "" CACHE PATH "Unpacked jsoncpp sources (Debian source package libjsoncpp)")
set(QVX_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources")

# The C++ runtime is linked into every program: tests run without MinGW DLLs.
add_link_options(-static)

if(NOT EXISTS "${QVX_JSONCPP_SOURCE_DIR}/src/lib_json/json_value.cpp")
  message(FATAL_ERROR "QVX_JSONCPP_SOURCE_DIR must name the unpacked jsoncpp sources")
endif()
# Third-party sources keep their own (UTF-8) execution character set.
function(qvx_use_default_charset target)
  get_target_property(options ${target} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -fexec-charset=CP936)
  set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options};-w")
endfunction()

add_library(qvx_jsoncpp STATIC
  "${QVX_JSONCPP_SOURCE_DIR}/src/lib_json/json_reader.cpp"
  "${QVX_JSONCPP_SOURCE_DIR}/src/lib_json/json_value.cpp"
  "${QVX_JSONCPP_SOURCE_DIR}/src/lib_json/json_writer.cpp")
target_include_directories(qvx_jsoncpp SYSTEM PUBLIC "${QVX_JSONCPP_SOURCE_DIR}/include")
qvx_use_default_charset(qvx_jsoncpp)
add_library(JsonCpp::JsonCpp ALIAS qvx_jsoncpp)

# find_package(jsoncpp CONFIG) and find_package(GTest) then find these targets.
set(stub_dir "${CMAKE_BINARY_DIR}/package-stubs")
file(WRITE "${stub_dir}/jsoncpp-config.cmake" "# JsonCpp::JsonCpp is built from sources.\n")
file(WRITE "${stub_dir}/GTestConfig.cmake" "# GTest targets are built from sources.\n")
set(jsoncpp_DIR "${stub_dir}" CACHE PATH "" FORCE)
set(GTest_DIR "${stub_dir}" CACHE PATH "" FORCE)

if(QVX_BUILD_TESTS)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory("${QVX_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    qvx_use_default_charset(${lib})
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()

# libarchive for the test archiver (tools/archiver), from Debian's source
# package `libarchive`, with liblzma (source package `xz-utils`; the demo 7z
# archive is LZMA-compressed) and zlib (package `libz-mingw-w64-dev`). Both are
# built at build time by their own CMake projects, as static libraries only:
# no tools, no tests, no crypto, no XML. Without the sources, no archiver.
set(QVX_LIBARCHIVE_SOURCE_DIR "" CACHE PATH "Unpacked libarchive sources (Debian source package libarchive)")
set(QVX_XZ_SOURCE_DIR "" CACHE PATH "Unpacked xz sources (Debian source package xz-utils)")
if(EXISTS "${QVX_LIBARCHIVE_SOURCE_DIR}/libarchive/archive.h" AND
   EXISTS "${QVX_XZ_SOURCE_DIR}/src/liblzma/api/lzma.h")
  include(ExternalProject)
  find_library(QVX_ZLIB_STATIC NAMES libz.a REQUIRED)
  find_path(QVX_ZLIB_INCLUDE_DIR zlib.h REQUIRED)
  set(third_party "${CMAKE_BINARY_DIR}/third-party")
  set(lzma_library "${third_party}/xz/liblzma.a")
  set(libarchive_library "${third_party}/libarchive/libarchive/libarchive_static.a")
  set(common_arguments
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER}
    -DBUILD_SHARED_LIBS=OFF)

  ExternalProject_Add(qvx_liblzma_build
    SOURCE_DIR "${QVX_XZ_SOURCE_DIR}"
    PREFIX "${third_party}/xz-stamps"
    BINARY_DIR "${third_party}/xz"
    CMAKE_ARGS ${common_arguments}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target liblzma
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS "${lzma_library}")

  set(libarchive_features)
  foreach(feature OPENSSL MBEDTLS NETTLE CNG LIBB2 LZ4 LZO ZSTD BZip2 LIBXML2 EXPAT PCREPOSIX
                  LIBGCC ICONV ACL XATTR TAR CPIO CAT TEST INSTALL WERROR)
    list(APPEND libarchive_features -DENABLE_${feature}=OFF)
  endforeach()
  ExternalProject_Add(qvx_libarchive_build
    SOURCE_DIR "${QVX_LIBARCHIVE_SOURCE_DIR}"
    PREFIX "${third_party}/libarchive-stamps"
    BINARY_DIR "${third_party}/libarchive"
    DEPENDS qvx_liblzma_build
    CMAKE_ARGS ${common_arguments} ${libarchive_features}
      -DENABLE_ZLIB=ON -DZLIB_LIBRARY=${QVX_ZLIB_STATIC} -DZLIB_INCLUDE_DIR=${QVX_ZLIB_INCLUDE_DIR}
      # Its check whether zlib was built with ZLIB_WINAPI runs a program, which
      # a cross build cannot: Debian's zlib is built without it.
      -DZLIB_WINAPI:BOOL=OFF -DZLIB_WINAPI_WITH_LIB=${QVX_ZLIB_STATIC}
      -DPOSIX_REGEX_LIB=NONE
      -DENABLE_LZMA=ON -DLIBLZMA_LIBRARY=${lzma_library}
      -DLIBLZMA_INCLUDE_DIR=${QVX_XZ_SOURCE_DIR}/src/liblzma/api
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target archive_static
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS "${libarchive_library}")

  add_library(qvx_libarchive STATIC IMPORTED GLOBAL)
  set_target_properties(qvx_libarchive PROPERTIES
    IMPORTED_LOCATION "${libarchive_library}"
    INTERFACE_INCLUDE_DIRECTORIES "${QVX_LIBARCHIVE_SOURCE_DIR}/libarchive"
    INTERFACE_COMPILE_DEFINITIONS LIBARCHIVE_STATIC
    INTERFACE_LINK_LIBRARIES "${lzma_library};${QVX_ZLIB_STATIC}")
  add_dependencies(qvx_libarchive qvx_libarchive_build)
  add_library(LibArchive::LibArchive ALIAS qvx_libarchive)
  # find_package(LibArchive) then keeps this target.
  set(LibArchive_INCLUDE_DIR "${QVX_LIBARCHIVE_SOURCE_DIR}/libarchive" CACHE PATH "" FORCE)
  set(LibArchive_LIBRARY "${libarchive_library}" CACHE FILEPATH "" FORCE)
else()
  message(STATUS "QVX_LIBARCHIVE_SOURCE_DIR / QVX_XZ_SOURCE_DIR not set: no test archiver")
endif()

# libsodium (the catalogue's signatures) from Debian's source package
# `libsodium` (QVX_LIBSODIUM_SOURCE_DIR), built at build time as Debian builds
# it: its autotools scripts made with autoreconf, then configure and make, here
# for the mingw-w64 host as a static library only. The sources are copied into
# the build folder first, so that the unpacked package stays as it came and the
# two architectures never build in the same tree. One make job: the build as a
# whole keeps to the -j it is given.
set(QVX_LIBSODIUM_SOURCE_DIR "" CACHE PATH "Unpacked libsodium sources (Debian source package libsodium)")
if(NOT EXISTS "${QVX_LIBSODIUM_SOURCE_DIR}/src/libsodium/include/sodium.h")
  message(FATAL_ERROR "QVX_LIBSODIUM_SOURCE_DIR must name the unpacked libsodium sources")
endif()
include(ExternalProject)
find_program(QVX_MAKE make REQUIRED)
find_program(QVX_AUTORECONF autoreconf REQUIRED)
set(sodium_tree "${CMAKE_BINARY_DIR}/third-party/libsodium")
set(sodium_library "${sodium_tree}/src/libsodium/.libs/libsodium.a")
set(sodium_include_dir "${sodium_tree}/src/libsodium/include")
set(sodium_compiler "${CMAKE_C_COMPILER}")
if(CMAKE_C_COMPILER_LAUNCHER)
  set(sodium_compiler "${CMAKE_C_COMPILER_LAUNCHER} ${CMAKE_C_COMPILER}")
endif()
ExternalProject_Add(qvx_libsodium_build
  PREFIX "${CMAKE_BINARY_DIR}/third-party/libsodium-stamps"
  SOURCE_DIR "${sodium_tree}"
  DOWNLOAD_COMMAND ${CMAKE_COMMAND} -E copy_directory "${QVX_LIBSODIUM_SOURCE_DIR}" <SOURCE_DIR>
  BUILD_IN_SOURCE TRUE
  CONFIGURE_COMMAND ${QVX_AUTORECONF} --force --install
    COMMAND ./configure --host=${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32 "CC=${sodium_compiler}"
      --disable-shared --enable-static --disable-pie
  BUILD_COMMAND ${QVX_MAKE} -C src/libsodium
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS "${sodium_library}"
  LOG_CONFIGURE TRUE
  LOG_BUILD TRUE
  LOG_OUTPUT_ON_FAILURE TRUE)

# The headers' folder must exist when the build is generated; the copy fills it.
file(MAKE_DIRECTORY "${sodium_include_dir}")
add_library(qvx_libsodium STATIC IMPORTED GLOBAL)
set_target_properties(qvx_libsodium PROPERTIES
  IMPORTED_LOCATION "${sodium_library}"
  INTERFACE_INCLUDE_DIRECTORIES "${sodium_include_dir}"
  INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC
  # Its random bytes come from RtlGenRandom (SystemFunction036 of advapi32).
  INTERFACE_LINK_LIBRARIES advapi32)
add_dependencies(qvx_libsodium qvx_libsodium_build)
add_library(Sodium::sodium ALIAS qvx_libsodium)
