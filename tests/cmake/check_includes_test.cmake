# cmake -DCHECK=<check_includes.cmake> -P check_includes_test.cmake
#
# The include check over a tree of four layers, two of them subfolders of one folder, that a few lines break: an
# include up by a path beside the file, one up to a later subfolder, and one of a file that is in no layer.
# Includes down, through a layer, beside the file and of a file that the tree does not hold pass.
cmake_minimum_required(VERSION 3.25)

set(fixture ${CMAKE_CURRENT_LIST_DIR}/includes)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCES=${fixture}/src -DLAYERS=${fixture}/layers.cmake -P ${CHECK}
    RESULT_VARIABLE failed ERROR_VARIABLE said)

string(CONCAT expected
    "src/base/bytes.cpp:4: #include \"../top/window.h\" breaks the layers: base uses no other layer, not top\n"
    "src/data/first/rule.h:11: #include \"data/second/later.h\" breaks the layers: "
    "data/first uses only base and what that uses, not data/second\n"
    "src/stray/lost.h: is in no layer's folder\n"
    "src/top/window.h:5: #include \"stray/lost.h\" breaks the layers: stray/lost.h is in no layer\n"
    "CMake Error at ")
string(FIND "${said}" "${expected}" at)
if(NOT failed OR NOT at EQUAL 0)
    message(NOTICE "It should have failed, saying\n${expected}...\nIt ended with ${failed}, saying\n${said}")
    message(FATAL_ERROR "The check of the include lines missed what breaks the layers, or found more.")
endif()
