# Adds each listed sub folder of BASE that already holds a CMakeLists.txt.
# Layers and tools arrive one by one; a missing one is simply not built yet.
function(qvx_add_optional_subdirs base)
  foreach(dir IN LISTS ARGN)
    set(path "${CMAKE_CURRENT_SOURCE_DIR}/${base}/${dir}")
    if(EXISTS "${path}/CMakeLists.txt")
      add_subdirectory("${path}" "${CMAKE_CURRENT_BINARY_DIR}/${base}/${dir}")
    endif()
  endforeach()
endfunction()

# qvx_layer(NAME SOURCES... [DEPS targets...]): one static layer library,
# position independent so that it can be linked into libqvx.so.
function(qvx_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# qvx_test(NAME SOURCES... [DEPS targets...]): one GoogleTest executable
# registered with CTest, test by test (on Windows, where the programs run under
# Wine, once per program). Tests of one system's own mechanisms live in
# `*_posix_test.cpp` and `*_win32_test.cpp` and are built for that system only.
function(qvx_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  if(WIN32)
    list(FILTER T_SOURCES EXCLUDE REGEX "_posix_test\\.cpp$")
  else()
    list(FILTER T_SOURCES EXCLUDE REGEX "_win32_test\\.cpp$")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${T_DEPS} qvx_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
