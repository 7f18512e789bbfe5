# Header-only libraries come from the host's packages. The cross compiler is shown their folders alone: the rest of
# /usr/include is Linux's.
set(KV_HOST_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${KV_HOST_HEADERS})

foreach(library IN ITEMS boost nlohmann)
    file(CREATE_LINK /usr/include/${library} ${KV_HOST_HEADERS}/${library} SYMBOLIC)
    add_library(${library} INTERFACE)
    target_include_directories(${library} SYSTEM INTERFACE ${KV_HOST_HEADERS})
endforeach()

set(KV_GOOGLETEST /usr/src/googletest)
add_library(googletest STATIC
    ${KV_GOOGLETEST}/googletest/src/gtest-all.cc
    ${KV_GOOGLETEST}/googlemock/src/gmock-all.cc)
target_include_directories(googletest
    SYSTEM PUBLIC ${KV_GOOGLETEST}/googletest/include ${KV_GOOGLETEST}/googlemock/include
    PRIVATE ${KV_GOOGLETEST}/googletest ${KV_GOOGLETEST}/googlemock)
target_compile_options(googletest PRIVATE -O0)
