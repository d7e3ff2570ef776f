# The layers of the code as libraries that see only what they may use.
#
# A layer is a static library of every .cpp below its folders (under src/). Its include root is
# a folder of the build tree holding links to those folders alone, so "#include "Scene/X.h""
# is found only by layers that link the screens; the layers it links add theirs. System
# headers (/usr/include) stay visible to every compile, so SDL, ImGui and Box2D are kept out of
# a layer by their include folders and their libraries: only the back-ends link them, and the
# link checks (zm_link_check) prove that a layer links without them.

# zm_layer(NAME FOLDER... [EXCLUDE REGEX] [USES LAYER...]): the library NAME of the sources that
# do not match REGEX, on the layers it uses; an INTERFACE library while the folders hold no
# source yet. New folders and files are picked up when the build re-globs.
function(zm_layer name)
  cmake_parse_arguments(arg "" "EXCLUDE" "USES" ${ARGN})
  set(folders ${arg_UNPARSED_ARGUMENTS})
  set(paths)
  foreach(folder ${folders})
    list(APPEND paths src/${folder})
  endforeach()
  zm_sources(sources ${paths})
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
    zm_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  # The links of an earlier configuration go (the links only, never what they point to).
  file(GLOB_RECURSE old LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${old})
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${folders})
    get_filename_component(parent ${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${root}/${parent})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    # A folder that appears later (or goes) configures the build again.
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${parent})
  endforeach()
  target_include_directories(${name} ${scope} ${root})
  if(arg_USES)
    target_link_libraries(${name} ${scope} ${arg_USES})
  endif()
endfunction()

# zm_subfolders(OUT PARENT [EXCEPT NAME...]): the folders directly in src/PARENT, as PARENT/NAME.
function(zm_subfolders out parent)
  cmake_parse_arguments(arg "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src/${parent} ${CMAKE_SOURCE_DIR}/src/${parent}/*)
  set(folders)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${parent}/${child} AND NOT child IN_LIST arg_EXCEPT)
      list(APPEND folders ${parent}/${child})
    endif()
  endforeach()
  list(SORT folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# zm_link_check(LAYER): an executable of every object of the layer and the libraries the layer
# links, nothing else: a reference to what the layer may not use fails to link.
function(zm_link_check layer)
  get_target_property(type ${layer} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  add_executable(link_check_${layer} ${CMAKE_SOURCE_DIR}/cmake/checks/LinkCheck.cpp)
  target_link_libraries(link_check_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
endfunction()
