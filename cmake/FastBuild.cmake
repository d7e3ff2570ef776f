# What keeps a fresh build short: unity batches and the LLVM linker.
#
# Unity builds: every target compiles its sources in batches of ZM_UNITY_BATCH files pasted into
# one translation unit, which parses the shared headers and compiles the shared templates once
# a batch instead of once a file (a fresh build of the normal tree takes 14 CPU-minutes instead
# of 23, the sanitizer tree 13 instead of about 21).
#
# The files of a batch share one translation unit, and batches change as files come and go, so
# no two files of one target may define the same name at file scope: in an anonymous namespace,
# `static`, or a `using` alias (a helper `pi`, `run`, `Fixture`), nor make a name ambiguous for
# the others (`using namespace` of two namespaces that both have it). A new file that does so
# fails to compile with "redefinition of" or "is ambiguous", naming both files: rename the
# helper, or give the file's helpers a namespace of their own. A file that must keep its names
# goes into ZM_UNITY_APART below and is compiled on its own. -DZM_UNITY_BATCH=0 puts each whole
# target into one unit: it checks that every file of every target can share one with any other.
# -DZM_UNITY_BUILD=OFF compiles file by file (an edit then recompiles one file, not its batch).
option(ZM_UNITY_BUILD "Compile the sources in unity batches" ON)
set(ZM_UNITY_BATCH 8 CACHE STRING "Sources in one unity batch (0: a whole target in one)")

# Files compiled on their own, relative to the source tree. A clash is no reason: rename the
# helper or share the one copy. A file belongs here only when it must keep a name that another
# file of its target defines too, with the reason beside it. (Targets whose files register
# themselves through objects of one name, the ImGui painters, the driver's commands and
# artgen's images, turn unity off.) None does now.
set(ZM_UNITY_APART)

if(ZM_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ZM_UNITY_BATCH})
  # GCC warns of a class whose base lives in an anonymous namespace when its file is included,
  # as every file of a batch is (a test fixture and its tests).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

# zm_unity_room(TARGET): the target's batches inline as its files would compiled one by one.
# GCC caps what inlining may add to a unit larger than large-unit-insns (10000) at 40% of it; a
# batch is one unit, so its files share the room one file would have, and which calls stay calls
# hangs on how the files fall into batches. Room for each file of a batch takes that away, for
# the targets whose speed counts: on the platform it costs a fresh build 2% more CPU time (on
# every target it would cost 22%), and a played run in the release build takes 1.6% fewer
# instructions with it.
function(zm_unity_room target)
  if(ZM_UNITY_BUILD AND ZM_UNITY_BATCH GREATER 0 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    math(EXPR room "${ZM_UNITY_BATCH} * 10000")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:--param=large-unit-insns=${room}>)
  endif()
endfunction()

# Marks ZM_UNITY_APART in every folder that makes targets; called once all of them are made.
function(zm_unity_apart)
  if(NOT ZM_UNITY_BUILD OR NOT ZM_UNITY_APART)
    return()
  endif()
  get_property(dirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(files)
  foreach(file ${ZM_UNITY_APART})
    list(APPEND files ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  set_source_files_properties(${files} DIRECTORY ${CMAKE_SOURCE_DIR} ${dirs}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The LLVM linker where the compiler can use it: it links a test program several times faster
# than the default one.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZM_HAVE_LLD)
if(ZM_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
