# The test layers.includes: every #include "folder/file.h" of a file in src/
# names a header of the file's own layer or of a layer it uses, and within
# its own layer a header of its own tier or one below (LayerTable.cmake).
# Prints each include that reaches elsewhere, and fails.
#   cmake -DQVX_SOURCE_DIR=<repository> -P cmake/CheckLayerIncludes.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/LayerTable.cmake")

set(src "${QVX_SOURCE_DIR}/src")
file(GLOB_RECURSE sources RELATIVE "${src}" "${src}/*.h" "${src}/*.cpp")
set(problems 0)
foreach(source IN LISTS sources)
  get_filename_component(folder "${source}" DIRECTORY)
  qvx_layer_of("${folder}" layer)
  if(NOT layer)
    message("${source}: in no layer of cmake/LayerTable.cmake")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  qvx_layer_uses("${layer}" allowed)
  qvx_tier_of("${source}" tier)
  file(STRINGS "${src}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    get_filename_component(headerFolder "${header}" DIRECTORY)
    if(headerFolder STREQUAL "" OR NOT EXISTS "${src}/${header}")
      continue()  # beside the file, or no header of src/
    endif()
    qvx_layer_of("${headerFolder}" headerLayer)
    if(NOT headerLayer STREQUAL layer AND NOT headerLayer IN_LIST allowed)
      message("${source}: includes \"${header}\" of layer ${headerLayer}, "
              "which layer ${layer} does not use")
      math(EXPR problems "${problems} + 1")
      continue()
    endif()
    qvx_tier_of("${header}" headerTier)
    if(headerLayer STREQUAL layer AND headerTier GREATER tier)
      message("${source}: includes \"${header}\", which stands above it within "
              "layer ${layer}")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()
if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) across the layers")
endif()
list(LENGTH sources count)
message("layers: the includes of ${count} files stay within their layers")
