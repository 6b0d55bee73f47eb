# Every folder lists its sources by glob so that adding a file needs no edit here.
function(varnelo_collect_sources out)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS
            ${dir}/*.cpp ${dir}/*.h ${dir}/*.c)
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# A static library from the sources of the given folders; an interface library
# while a folder has no code yet, so that the targets above it link unchanged.
# Only the source root is published, so every include names its folder
# ("engine/…", "model/…", "gui/base/…").
function(varnelo_add_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;LINKS" ${ARGN})
    varnelo_collect_sources(srcs ${ARG_DIRS})
    list(FILTER srcs EXCLUDE REGEX "\\.h$")
    if(srcs)
        varnelo_collect_sources(all ${ARG_DIRS})
        add_library(${name} STATIC ${all})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    endif()
endfunction()
