# Helpers shared by every module's CMakeLists.
#
#   velto_module(<name> SOURCES ... [DEPENDS ...])
#       A static library for one engine module; the repo root is its include root,
#       so code includes "Runtime/core/memory/MemoryManager.h".
#   velto_test(<name> LABEL <module> SOURCES ... [DEPENDS ...])
#       A GoogleTest program registered with CTest, every case labelled <module>.
#       OWN_MAIN: the sources bring their own main() instead of gtest_main.
#   velto_bench(<name> SOURCES ... [DEPENDS ...])
#       A Google Benchmark program, built always and run by `make bench`.

set(VELTO_WARNINGS -Wall -Wextra)

function(velto_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${VELTO_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

function(velto_test name)
    cmake_parse_arguments(ARG "OWN_MAIN" "LABEL;TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "velto_test(${name}) needs a LABEL")
    endif()
    # A failed suite set-up fails its tests instead of passing as skipped.
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/Runtime/core/utilities/tests/SuiteSetUpFailures.cpp)
    target_compile_options(${name} PRIVATE ${VELTO_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock Threads::Threads)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
        DISCOVERY_TIMEOUT 60)
endfunction()

function(velto_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${VELTO_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark Threads::Threads)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
