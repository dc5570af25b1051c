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
