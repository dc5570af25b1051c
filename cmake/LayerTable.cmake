# The layers of src/, bottom to top, each with the layers it uses directly
# ("folder:used,used"); what those use it may use too. A layer is a folder of
# src/ with everything below it that is no layer of its own. Read by
# Layers.cmake (a layer's targets link only the layers it uses) and by
# CheckLayerIncludes.cmake (its files include only headers of its own folder
# and of the layers it uses).
set(QVX_LAYERS
  "platform:"
  "support:platform"
  "env:support"
  "registration:env"
  "catalog:env"
  "install:catalog,registration"
  "manager:install"
  "ui/framework:support"
  "ui/templates:ui/framework"
  "ui:ui/templates,manager"
  "app:install"
  "cli:app,manager"
  "app/wiring:app,ui"
  "app/library:app/wiring")

# Tiers inside a layer, bottom to top, each a regular expression on the paths
# of files relative to src/; files of no tier stand above them all. A file
# includes, of its own layer, only headers of its tier and the tiers below
# (CheckLayerIncludes.cmake). In ui/framework the core (dialogs, the
# user-interface thread, the robot) stands above the backends (qt/, win32/)
# and the interfaces it gives them (backend.h, robot_backend.h), and those
# above the types both speak of.
set(QVX_LAYER_TIERS
  "^ui/framework/(templates|control_types|radio_groups)\\.(h|cpp)$"
  "^ui/framework/((robot_)?backend\\.h$|qt/|win32/)")

# The layers `layer` uses directly, into `out`.
function(qvx_layer_direct_uses layer out)
  set(uses "")
  foreach(entry IN LISTS QVX_LAYERS)
    string(REGEX REPLACE ":.*$" "" name "${entry}")
    if(name STREQUAL layer)
      string(REGEX REPLACE "^[^:]*:" "" used "${entry}")
      string(REPLACE "," ";" uses "${used}")
    endif()
  endforeach()
  set(${out} "${uses}" PARENT_SCOPE)
endfunction()

# Every layer `layer` may use: those it uses and what they use, into `out`.
function(qvx_layer_uses layer out)
  qvx_layer_direct_uses("${layer}" pending)
  set(uses "")
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST uses)
      list(APPEND uses "${next}")
      qvx_layer_direct_uses("${next}" more)
      list(APPEND pending ${more})
    endif()
  endwhile()
  set(${out} "${uses}" PARENT_SCOPE)
endfunction()

# The tier of a file of src/ (given relative to src/) within its layer: the
# index of the first entry of QVX_LAYER_TIERS that matches it, or the number
# of entries for a file of no tier.
function(qvx_tier_of file out)
  set(index 0)
  foreach(tier IN LISTS QVX_LAYER_TIERS)
    if(file MATCHES "${tier}")
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${index} PARENT_SCOPE)
endfunction()

# The layer a folder of src/ (given relative to src/, "ui/framework/qt")
# belongs to: the longest layer folder that holds it; empty for none.
function(qvx_layer_of folder out)
  set(found "")
  foreach(entry IN LISTS QVX_LAYERS)
    string(REGEX REPLACE ":.*$" "" name "${entry}")
    string(LENGTH "${name}" length)
    string(LENGTH "${found}" foundLength)
    if((folder STREQUAL name OR folder MATCHES "^${name}/") AND length GREATER foundLength)
      set(found "${name}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
