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

include("${CMAKE_CURRENT_LIST_DIR}/LayerTable.cmake")

# qvx_layer(NAME SOURCES... [DEPS targets...]): one static library of the
# layer whose folder holds the calling CMakeLists.txt, position independent so
# that it can be linked into libqvx.so. It may link only targets of its own
# layer and of the layers it uses (LayerTable.cmake): once everything is
# configured, a link to any other layer stops the configure.
function(qvx_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
  qvx_layer_of("${folder}" layer)
  if(NOT layer)
    message(FATAL_ERROR "${name}: src/${folder} is in no layer of cmake/LayerTable.cmake")
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  set_target_properties(${name} PROPERTIES QVX_LAYER "${layer}")
  set_property(GLOBAL APPEND PROPERTY QVX_LAYER_TARGETS ${name})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# Every link of a layer target (those of qvx_layer and any added later) to a
# target of a layer its own does not use.
function(qvx_check_layer_links)
  get_property(targets GLOBAL PROPERTY QVX_LAYER_TARGETS)
  set(problems "")
  foreach(target IN LISTS targets)
    get_target_property(layer ${target} QVX_LAYER)
    qvx_layer_uses("${layer}" allowed)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(NOT TARGET "${link}")
        continue()  # a system library
      endif()
      get_target_property(linkLayer ${link} QVX_LAYER)
      if(linkLayer AND NOT linkLayer STREQUAL layer AND NOT linkLayer IN_LIST allowed)
        string(APPEND problems "\n  ${target} (layer ${layer}) links ${link} of layer "
                               "${linkLayer}, which layer ${layer} does not use")
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Links across the layers:${problems}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL qvx_check_layer_links)

# qvx_test(NAME SOURCES... [DEPS targets...] [TIMEOUT seconds]): one GoogleTest
# executable registered with CTest, test by test (on Windows, where the programs
# run under Wine, once per program), each stopped after TIMEOUT seconds when
# given. Tests of one system's own mechanisms live in `*_posix_test.cpp` and
# `*_win32_test.cpp` and are built for that system only.
function(qvx_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(WIN32)
    list(FILTER T_SOURCES EXCLUDE REGEX "_posix_test\\.cpp$")
  else()
    list(FILTER T_SOURCES EXCLUDE REGEX "_win32_test\\.cpp$")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${T_DEPS} qvx_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  set(limit)
  if(T_TIMEOUT)
    set(limit TIMEOUT ${T_TIMEOUT})
  endif()
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
    if(limit)
      set_tests_properties(${name} PROPERTIES ${limit})
    endif()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${limit})
  endif()
endfunction()
