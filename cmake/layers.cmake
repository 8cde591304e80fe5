set(TAMIQ_CORE_HEADERS <algorithm> <array> <chrono> <deque> <functional> <map> <memory> <optional> <span> <vector>
    <QString> <QStringList> <QObject>)

# tamiq_layer(<folder> [HOT] [USES <targets>] [PRECOMPILE <headers>])
#
# Makes the library of one folder under src/: archive/tables becomes tamiq_archive_tables.
# A HOT layer works through megabytes and stays optimised in the test build.
function(tamiq_layer folder)
    cmake_parse_arguments(PARSE_ARGV 1 layer HOT "" "USES;PRECOMPILE")
    string(REPLACE / _ target tamiq/${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX /main\\.cpp$)

    add_library(${target} STATIC ${sources} ${PROJECT_SOURCE_DIR}/cmake/layers.cmake)
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${layer_USES})
    target_precompile_headers(${target} PRIVATE ${TAMIQ_CORE_HEADERS} ${layer_PRECOMPILE})
    if(layer_HOT)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
    endif()
endfunction()
