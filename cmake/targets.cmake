find_program(KV_WIDL x86_64-w64-mingw32-widl REQUIRED)
find_program(KV_DLLTOOL x86_64-w64-mingw32-dlltool REQUIRED)
find_program(CMAKE_CXX_COMPILER_LAUNCHER ccache)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    unset(CMAKE_CXX_COMPILER_LAUNCHER CACHE)
endif()

# Every target of the project compiles and links with these. Includes are spelt from the root of the source tree;
# generated files lie at the same place under the build tree.
add_library(kv_options INTERFACE)
target_include_directories(kv_options INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
target_compile_definitions(kv_options INTERFACE
    UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601 _GLIBCXX_ASSERTIONS)
target_compile_options(kv_options INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wshadow=local;-Wno-missing-field-initializers;-Werror>")
target_link_options(kv_options INTERFACE -static)

# kv_sources(VARIABLE [FOLDER]): the C++ files of a folder, by default the current one.
function(kv_sources variable)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARGN}/*.cpp)
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# kv_library(NAME [EXCEPT FILE...] [USES LIBRARY...]): the static library of the current folder.
function(kv_library name)
    cmake_parse_arguments(arg "" "" "EXCEPT;USES" ${ARGN})
    kv_sources(sources)
    foreach(file IN LISTS arg_EXCEPT)
        list(FILTER sources EXCLUDE REGEX "/${file}$")
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_link_libraries(${name} PUBLIC kv_options ${arg_USES})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE kv_options ${arg_USES})
    endif()
endfunction()

# kv_idl(NAME FILE): the library NAME with FILE's header (STEM_idl.h) and identifiers. It also makes the type library
# STEM.tlb beside the header.
function(kv_idl name file)
    cmake_path(GET file STEM stem)
    set(idl ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${stem})
    set(pack ${PROJECT_SOURCE_DIR}/scripts/pack-type-library)
    set(widl ${KV_WIDL} --win64 -I /usr/include/wine/wine/windows -L /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
    add_custom_command(
        OUTPUT ${out}_idl.h ${out}_ids.cpp ${out}.tlb
        COMMAND ${widl} -h -o ${stem}_idl.h ${idl}
        COMMAND ${widl} -u -o ${stem}_ids.cpp ${idl}
        COMMAND ${widl} -t -o ${stem}_unpacked.tlb ${idl}
        COMMAND perl ${pack} ${stem}_unpacked.tlb ${stem}.tlb
        DEPENDS ${idl} ${pack}
        VERBATIM)
    add_library(${name} STATIC ${out}_ids.cpp ${out}_idl.h)
    target_link_libraries(${name} PUBLIC kv_options)
endfunction()

# kv_delay_import(NAME FILE): the import library NAME, which loads the DLL of the module definition FILE at first use.
function(kv_delay_import name file)
    set(archive ${CMAKE_CURRENT_BINARY_DIR}/lib${name}.a)
    add_custom_command(
        OUTPUT ${archive}
        COMMAND ${KV_DLLTOOL} --input-def ${CMAKE_CURRENT_SOURCE_DIR}/${file} --output-delaylib ${archive}
        DEPENDS ${file}
        VERBATIM)
    add_custom_target(${name}_archive DEPENDS ${archive})
    add_library(${name} INTERFACE)
    add_dependencies(${name} ${name}_archive)
    target_link_libraries(${name} INTERFACE ${archive} delayimp)
endfunction()

# kv_resource_script(TARGET FILE [DEPENDENCY...]): adds a resource script. The resource compiler does not tell what
# a script includes, so the files it depends on are named.
function(kv_resource_script target file)
    target_sources(${target} PRIVATE ${file})
    set_source_files_properties(${file} PROPERTIES OBJECT_DEPENDS "${ARGN}" COMPILE_OPTIONS --codepage=65001)
endfunction()
