# The runtime's start, the scripting manager, the utilities and exceptions,
# text assets and the collector stress test. Each program starts the runtime
# once (ScriptingTestStart.h); CTest runs each case in its own process.
set(MONO_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(velto_mono_test_support STATIC
    ${MONO_TEST_DIR}/ScriptingTestStart.cpp
    ${MONO_TEST_DIR}/ScriptingTestAssemblies.cpp
    ${PROJECT_SOURCE_DIR}/Runtime/core/utilities/tests/UtilityTestSupport.cpp
    ${PROJECT_SOURCE_DIR}/Runtime/objects/serialize/tests/SerializedFileTestWriter.cpp)
target_link_libraries(velto_mono_test_support PUBLIC velto_mono GTest::gtest)
target_compile_options(velto_mono_test_support PRIVATE ${VELTO_WARNINGS})
target_compile_definitions(velto_mono_test_support PUBLIC
    VELTO_MANAGED_DIR="${VELTO_MANAGED_DIR}" VELTO_MCS="${VELTO_MCS}")
add_dependencies(velto_mono_test_support VeltoEngine)

# Groups with classes of their own bring their main; the others share one.
foreach(group MonoRuntime MonoManager ScriptingUtility ScriptExceptions TextAsset CollectorStress AssemblyMetadataCheck)
    if(EXISTS ${MONO_TEST_DIR}/${group}_tests.cpp)
        string(TOLOWER ${group} name)
        set(sources ${MONO_TEST_DIR}/${group}_tests.cpp ${MONO_TEST_DIR}/ScriptingLeakSuppressions.cpp)
        file(STRINGS ${MONO_TEST_DIR}/${group}_tests.cpp own_main REGEX "^int main")
        if(NOT own_main)
            list(APPEND sources ${MONO_TEST_DIR}/ScriptingTestMain.cpp)
        endif()
        velto_test(scripting_${name}_tests LABEL scripting OWN_MAIN SOURCES ${sources}
            DEPENDS velto_mono_test_support)
    endif()
endforeach()

# The player with its runtime, over the builder's Data folder (one start per process).
velto_test(scripting_player_tests LABEL scripting OWN_MAIN
    SOURCES ${MONO_TEST_DIR}/MonoPlayer_tests.cpp ${MONO_TEST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support velto_platform_player)
target_compile_definitions(scripting_player_tests PRIVATE VELTO_PLAYER_DATA_DIR="${CMAKE_BINARY_DIR}/bin/Data")
add_dependencies(scripting_player_tests player_data VeltoEngine)
