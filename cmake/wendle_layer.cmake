# The layers of the library: one per folder of src/, each built as an
# object library of the folder's sources, seeing only the folders of the
# layers below it. Each layer compiles against a root of its own in the
# build tree, ${PROJECT_BINARY_DIR}/layers/NAME, holding a link to its own
# folder and one to the folder of every layer below it, directly or not;
# src/ itself is on no include path. An #include "planner/x.hpp" in a
# layer that planner is not below thus finds no file. Every layer sees the
# public headers (include/wendle) too; those declare functions of many
# layers, so tests/layer_symbols.sh checks the calls the same way.

# Makes root hold a link to each of the folders of src/ named after it,
# and nothing else, dropping whatever an earlier configuration left there.
function(wendle_include_root root)
  file(GLOB stale LIST_DIRECTORIES true ${root}/*)
  if(stale)
    # Links only: removing one leaves the folder it points to alone.
    file(REMOVE ${stale})
  endif()
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS ARGN)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder}
      SYMBOLIC)
  endforeach()
endfunction()

# wendle_layer(NAME [BELOW LAYER...] [EXCEPT FILE...])
# The layer of src/NAME: the object library wendle_layer_NAME of every
# .cpp file there but those named in EXCEPT, above the layers named in
# BELOW, which must have been declared before it. The folders it sees are
# its own and those every layer in BELOW sees.
function(wendle_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "BELOW;EXCEPT")
  if(layer_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "wendle_layer(${name}): unknown ${layer_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${name})
    message(FATAL_ERROR "wendle_layer(${name}): no folder src/${name}")
  endif()
  set(seen ${name})
  foreach(below IN LISTS layer_BELOW)
    get_property(declared GLOBAL PROPERTY wendle_layer_${below}_folders SET)
    if(NOT declared)
      message(FATAL_ERROR "wendle_layer(${name}): ${below} is not a layer "
        "declared before it; the table runs from the bottom up")
    endif()
    get_property(below_seen GLOBAL PROPERTY wendle_layer_${below}_folders)
    list(APPEND seen ${below_seen})
  endforeach()
  list(REMOVE_DUPLICATES seen)
  set_property(GLOBAL PROPERTY wendle_layer_${name}_folders ${seen})
  set_property(GLOBAL APPEND PROPERTY wendle_layers ${name})

  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  foreach(left_out IN LISTS layer_EXCEPT)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${name}/${left_out})
  endforeach()
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  wendle_include_root(${root} ${seen})

  set(target wendle_layer_${name})
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PRIVATE ${root}
    ${PROJECT_SOURCE_DIR}/include ${PROJECT_BINARY_DIR}/include)
  list(TRANSFORM layer_BELOW PREPEND wendle_layer_ OUTPUT_VARIABLE below_targets)
  target_link_libraries(${target} PUBLIC ${below_targets}
    PRIVATE wendle_options)
  # The objects go into the installed archive, which a shared library or
  # the Python module may link.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# wendle_all_layers_root(TARGET): an interface library TARGET whose users
# see every layer's folder, for the tests, benches and tools, which look
# at the internals of all of them.
function(wendle_all_layers_root target)
  get_property(layers GLOBAL PROPERTY wendle_layers)
  set(root ${PROJECT_BINARY_DIR}/layers/all)
  wendle_include_root(${root} ${layers})
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${root})
endfunction()
