# Fails when a header of the tree puts a using-directive at namespace scope: every file of the
# header's unity batch would see the names it brings in. Namespace members are not indented and
# function and class members are, so such a directive is a line that starts with it.
file(GLOB_RECURSE headers ${ROOT}/src/*.h ${ROOT}/tests/*.h ${ROOT}/tools/*.h ${ROOT}/bench/*.h)
set(found)
foreach(header ${headers})
  file(STRINGS ${header} lines REGEX "^using namespace ")
  if(lines)
    file(RELATIVE_PATH name ${ROOT} ${header})
    list(APPEND found "${name}: ${lines}")
  endif()
endforeach()
if(found)
  string(JOIN "\n" text ${found})
  message(FATAL_ERROR "using-directives at namespace scope in headers:\n${text}")
endif()
