set(TAMIQ_CORE_HEADERS <algorithm> <array> <chrono> <deque> <functional> <map> <memory> <optional> <ranges> <set>
    <span> <vector> <QDir> <QString> <QStringList> <QObject>)

# tamiq_precompile(<target> <library> <headers>...)
#
# A precompiled header takes hundreds of megabytes, so targets share a few through REUSE_FROM.
function(tamiq_precompile target library)
    file(CONFIGURE OUTPUT ${target}.cpp CONTENT "")
    add_library(${target} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
    target_link_libraries(${target} PRIVATE ${library})
    target_precompile_headers(${target} PRIVATE ${TAMIQ_CORE_HEADERS} ${ARGN})
endfunction()

tamiq_precompile(core_headers Qt6::Core)
tamiq_precompile(gui_headers Qt6::Widgets <QtWidgets>)

# tamiq_layer(<folder> [HOT | GUI] [USES <targets>])
#
# Makes the library of one folder under src/: archive/tables becomes tamiq_archive_tables.
# A HOT layer works through megabytes and stays optimised in the test build.
function(tamiq_layer folder)
    cmake_parse_arguments(PARSE_ARGV 1 layer "HOT;GUI" "" USES)
    string(REPLACE / _ target tamiq/${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX /main\\.cpp$)

    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${layer_USES})
    if(layer_HOT)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
        target_precompile_headers(${target} PRIVATE ${TAMIQ_CORE_HEADERS})
    elseif(layer_GUI)
        target_precompile_headers(${target} REUSE_FROM gui_headers)
    else()
        target_precompile_headers(${target} REUSE_FROM core_headers)
    endif()
endfunction()
