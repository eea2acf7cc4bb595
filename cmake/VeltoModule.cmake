# Helpers shared by every module's CMakeLists.
#
#   velto_module(<name> [REGISTER <Module>] [BATCHED] SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...])
#       A static library for one engine module, defined in the module's own
#       folder and holding only that folder's files, listed one by one relative
#       to it. The repo root is its include root, so code includes
#       "Runtime/core/memory/MemoryManager.h". DEPENDS are the modules and
#       libraries it links, only downward (tools/check-layers checks them).
#       REGISTER <Module>: the folder's Register<Module>.cpp defines
#       Initialize<Module>() and Cleanup<Module>(); the generated module list
#       calls them in the order the modules are declared (bottom up).
#   velto_test(<name> LABEL <module> SOURCES ... [DEPENDS ...])
#       A GoogleTest program registered with CTest, every case labelled <module>.
#       OWN_MAIN: the sources bring their own main() instead of gtest_main.
#       A listed file declared with velto_test_sources is linked as its
#       objects, not compiled again in the program's batches.
#   velto_test_sources(SOURCES ... [DEFINITIONS ...] [DEPENDS ...])
#       Test support files that many test programs list, each compiled once
#       at the test programs' options into objects of its own, which every
#       program listing the file links whole, as if it compiled the file (a
#       test environment the file registers still comes with it). In each
#       program's batches such a file cost its own headers and code again.
#       The files may read no macro a program defines for itself: a macro
#       they read is one of the DEFINITIONS, the same for every program.
#       DEPENDS are what their headers need (include folders) beyond the
#       engine's. Declared (paths from the repo root) before any program
#       lists them.
#   velto_bench(<name> SOURCES ... [DEPENDS ...])
#       A Google Benchmark program, built and run by `make bench` (the
#       `benchmarks` target), not by a plain build: `make test` needs none of
#       them, and they were a tenth of a fresh build's compile time.
#
# A listed file that does not exist stops the configure step: a renamed file
# must never drop its sources or its tests without a word.

# Warnings are errors under GCC, the compiler every build but the fuzz build
# uses; outside headers come in as system headers, so only the project's own
# code is held to it. Clang warns about other things: the fuzz build warns.
# So do sanitized builds: the sanitizers' checks give GCC's flow warnings
# (maybe-uninitialized and the like) false alarms that the plain build,
# which every change passes through, does not have.
set(VELTO_WARNINGS -Wall -Wextra)
if(NOT VELTO_SANITIZE)
    list(APPEND VELTO_WARNINGS $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Werror> $<$<COMPILE_LANG_AND_ID:C,GNU>:-Werror>)
endif()
# The options of code only tests run: the test programs, the fuzz
# harnesses' replays, and the probes, reference programs and stand-ins that
# tests start, each over the engine's libraries as they ship (those programs'
# own code is little of a test's time; compiled as the engine is, they
# took half as long again to build).
set(VELTO_TEST_OPTIMIZE -O0)
# Test programs keep the line tables and function names (-g1): a failing
# test's backtrace and a breakpoint by line work as before, while writing
# their types and local variables, an eighth of a test batch's compile
# time, goes. A Debug build, or VELTO_TEST_LOCALS, keeps them all.
option(VELTO_TEST_LOCALS "Keep test programs' types and local variables in their debug information" OFF)
if(NOT VELTO_TEST_LOCALS AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    list(APPEND VELTO_TEST_OPTIMIZE -g1)
endif()

# The test framework's headers and the standard library's that come with
# them are a third of a test source's compile time; every test program
# takes them precompiled, made once with the test programs' own options by
# this program, instead of parsing them in each of its batches. A ccache
# launcher is told to cache such compiles (its pch sloppiness). A macro
# defined for a program but not for the headers keeps it off them, and
# Mono's and SDL's pkg-config flags define _REENTRANT (a no-op for the C
# library under g++), so every test program and the headers define it.
set(VELTO_TEST_DEFINITIONS _REENTRANT)
add_executable(velto_test_headers ${CMAKE_CURRENT_LIST_DIR}/TestHeaders.cpp)
target_compile_options(velto_test_headers PRIVATE ${VELTO_WARNINGS} ${VELTO_TEST_OPTIMIZE})
target_compile_definitions(velto_test_headers PRIVATE ${VELTO_TEST_DEFINITIONS})
target_link_libraries(velto_test_headers PRIVATE GTest::gtest GTest::gmock Threads::Threads)
# The standard headers most sources include, precompiled for the test
# programs here and for the fuzz harnesses' replay programs (fuzz/).
set(VELTO_STANDARD_HEADERS
    <algorithm> <array> <atomic> <cmath> <cstdint> <cstdio> <cstring> <functional> <map> <memory>
    <mutex> <optional> <set> <sstream> <string> <unordered_map> <variant> <vector>)
# The mocking library's headers stay out: no test includes them, and every
# batch loads the whole precompiled header (they were a seventh of it, a
# fifth of a second a batch).
target_precompile_headers(velto_test_headers PRIVATE <gtest/gtest.h> ${VELTO_STANDARD_HEADERS})
# Sources of a BATCHED module compiled in one run. 0 puts all of a module's
# sources in one run: a configure with -DVELTO_MODULE_BATCH_SIZE=0 shows every
# file-scope name two files of a module share, whatever batches they fall in.
# Thirty-two, not sixteen: each run parses its headers and optimises the
# inline and template code its files share once, and the modules built an
# eighth faster (largest run about 1.4 GB). The sanitizers' and the fuzz
# build's runs take much more memory a source, so they keep sixteen.
if(VELTO_SANITIZE OR VELTO_FUZZ)
    set(VELTO_MODULE_BATCH_SIZE_DEFAULT 16)
else()
    set(VELTO_MODULE_BATCH_SIZE_DEFAULT 32)
endif()
set(VELTO_MODULE_BATCH_SIZE ${VELTO_MODULE_BATCH_SIZE_DEFAULT} CACHE STRING
    "sources of a batched module compiled in one run (0: all)")
# Sources of a test program compiled in one run: each run loads the
# precompiled headers and parses the engine headers its files include again,
# so fewer, larger runs cost less (sixteen, not eight: a quarter less for
# the programs of more than eight files, and a run stays under 1 GB).
# File-scope names must then differ across a program's files, as in a
# batched module.
set(VELTO_TEST_BATCH_SIZE 16 CACHE STRING "sources of a test program compiled in one run (0: all)")

function(velto_check_listed_files owner)
    set(missing)
    foreach(file ${ARGN})
        if(file MATCHES "^\\$<")
            continue()
        endif()
        if(IS_ABSOLUTE ${file})
            set(path ${file})
        else()
            set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        endif()
        if(NOT EXISTS ${path})
            list(APPEND missing ${file})
        endif()
    endforeach()
    if(missing)
        list(JOIN missing "\n    " missing_text)
        message(FATAL_ERROR "${owner} in ${CMAKE_CURRENT_SOURCE_DIR} lists files that do not exist:\n    ${missing_text}")
    endif()
endfunction()

function(velto_module name)
    cmake_parse_arguments(ARG "BATCHED" "REGISTER" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    velto_check_listed_files("velto_module(${name})" ${ARG_SOURCES})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${VELTO_WARNINGS})
    # BATCHED: most of a source's compile time is the standard headers it
    # includes, so the module's sources compile in runs of many
    # (VELTO_MODULE_BATCH_SIZE), which makes it about three times cheaper to
    # build. Names at file scope (also in an unnamed namespace) must then
    # differ across the module's files. Tests that stand in for engine
    # classes (Camera, Renderer, Collider2D, ...) keep their stand-ins in
    # namespaces of their own, so the real classes a batch brings into their
    # programs do not clash with them.
    if(ARG_BATCHED)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELTO_MODULE_BATCH_SIZE})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    if(ARG_REGISTER)
        if(NOT "Register${ARG_REGISTER}.cpp" IN_LIST ARG_SOURCES)
            message(FATAL_ERROR "velto_module(${name}) registers ${ARG_REGISTER} but does not list Register${ARG_REGISTER}.cpp")
        endif()
        set_property(GLOBAL APPEND PROPERTY VELTO_REGISTERED_MODULES ${ARG_REGISTER})
        set_property(GLOBAL APPEND PROPERTY VELTO_REGISTERED_TARGETS ${name})
    endif()
    # What the layer check reads: the target, its folder and what it links.
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    list(JOIN ARG_DEPENDS " " public_links)
    list(JOIN ARG_PRIVATE_DEPENDS " " private_links)
    set_property(GLOBAL APPEND PROPERTY VELTO_MODULE_LINES "${name} ${folder} ${public_links} ${private_links}")
endfunction()

# Writes the module list (Initialize<Module>/Cleanup<Module> of every
# registered module, in declaration order) and the link and managed
# reference tables the layer check reads. Called once, after every module is declared.
function(velto_finish_modules)
    get_property(modules GLOBAL PROPERTY VELTO_REGISTERED_MODULES)
    get_property(targets GLOBAL PROPERTY VELTO_REGISTERED_TARGETS)
    set(declarations "")
    set(initialize "")
    set(cleanup "")
    foreach(module ${modules})
        string(APPEND declarations "void Initialize${module}();\nvoid Cleanup${module}();\n")
        string(APPEND initialize "    Initialize${module}();\n")
        string(PREPEND cleanup "    Cleanup${module}();\n")
    endforeach()
    set(list_file ${CMAKE_BINARY_DIR}/generated/ModuleList.cpp)
    file(CONFIGURE OUTPUT ${list_file} CONTENT
"// Made by the build from the modules it contains; do not edit.
#include \"Runtime/core/modules/ModuleList.h\"

${declarations}
void InitializeModules()
{
${initialize}}

void CleanupModules()
{
${cleanup}}
")
    add_library(velto_module_list STATIC ${list_file})
    target_link_libraries(velto_module_list PUBLIC ${targets})

    get_property(lines GLOBAL PROPERTY VELTO_MODULE_LINES)
    list(JOIN lines "\n" text)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/velto-module-links.txt CONTENT "${text}\n")
    # The managed assemblies' references, beside it (velto_csharp_assembly).
    get_property(lines GLOBAL PROPERTY VELTO_MANAGED_REFERENCE_LINES)
    list(JOIN lines "\n" text)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/velto-managed-references.txt CONTENT "${text}\n")
endfunction()

# What a test program's own files compile with.
function(velto_test_compile_options target)
    target_compile_options(${target} PRIVATE ${VELTO_WARNINGS} ${VELTO_TEST_OPTIMIZE})
    target_compile_definitions(${target} PRIVATE ${VELTO_TEST_DEFINITIONS})
    target_precompile_headers(${target} REUSE_FROM velto_test_headers)
endfunction()

function(velto_test_sources)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEFINITIONS;DEPENDS" ${ARGN})
    list(TRANSFORM ARG_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
    velto_check_listed_files("velto_test_sources" ${ARG_SOURCES})
    foreach(file ${ARG_SOURCES})
        get_filename_component(stem ${file} NAME_WE)
        set(objects velto_test_objects_${stem})
        add_library(${objects} OBJECT ${file})
        velto_test_compile_options(${objects})
        # Position-independent as the programs are, which the precompiled
        # headers were made for (a library's -fPIC would not match them).
        set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${objects} PRIVATE -fPIE)
        target_link_libraries(${objects} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock)
        target_compile_definitions(${objects} PRIVATE ${ARG_DEFINITIONS})
        target_include_directories(${objects} PRIVATE ${PROJECT_SOURCE_DIR})
        set_property(GLOBAL PROPERTY "VELTO_TEST_OBJECTS ${file}" ${objects})
    endforeach()
endfunction()

function(velto_test name)
    cmake_parse_arguments(ARG "OWN_MAIN;ONE_PROCESS" "LABEL;TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "velto_test(${name}) needs a LABEL")
    endif()
    velto_check_listed_files("velto_test(${name})" ${ARG_SOURCES})
    set(sources)
    set(shared_objects)
    foreach(file ${ARG_SOURCES})
        cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
        get_property(objects GLOBAL PROPERTY "VELTO_TEST_OBJECTS ${path}")
        if(objects AND NOT file MATCHES "^\\$<")
            list(APPEND shared_objects ${objects})
        else()
            list(APPEND sources ${file})
        endif()
    endforeach()
    # A failed suite set-up fails its tests instead of passing as skipped.
    add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/Runtime/core/utilities/tests/SuiteSetUpFailures.cpp)
    velto_test_compile_options(${name})
    # Most of a test file's compile time is the test framework's headers and
    # the optimiser over its macros: test programs are built unoptimised, in
    # batches of sources, while the engine they link stays as it ships.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELTO_TEST_BATCH_SIZE})
    target_link_libraries(${name} PRIVATE ${shared_objects} ${ARG_DEPENDS} GTest::gtest GTest::gmock Threads::Threads)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    if(ARG_ONE_PROCESS)
        # Cases that share one costly suite set-up (a player run they all
        # read) run as one test, so the set-up runs once, not once a case.
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
    else()
        gtest_discover_tests(${name}
            PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
            DISCOVERY_TIMEOUT 60)
    endif()
endfunction()

function(velto_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    velto_check_listed_files("velto_bench(${name})" ${ARG_SOURCES})
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    add_dependencies(benchmarks ${name})
    target_compile_options(${name} PRIVATE ${VELTO_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark Threads::Threads)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
