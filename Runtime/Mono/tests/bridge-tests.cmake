# Managed wrappers, script invocation, scripts and their method caches. The
# test scripts they call are compiled with the build (BridgeScripts.dll);
# each program starts the runtime once (ScriptingTestStart.h).
set(BRIDGE_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
set(BRIDGE_SCRIPTS_DIR ${CMAKE_BINARY_DIR}/TestAssemblies)
file(GLOB bridge_script_sources CONFIGURE_DEPENDS ${BRIDGE_TEST_DIR}/BridgeScripts/*.cs)
velto_csharp_assembly(BridgeScripts OUTPUT BridgeScripts.dll DIRECTORY ${BRIDGE_SCRIPTS_DIR}
    SOURCES ${bridge_script_sources} REFERENCES VeltoEngine)

foreach(group ScriptInvocation ScriptingWrappers MonoScripts)
    if(EXISTS ${BRIDGE_TEST_DIR}/${group}_tests.cpp)
        string(TOLOWER ${group} name)
        velto_test(scripting_${name}_tests LABEL scripting OWN_MAIN
            SOURCES ${BRIDGE_TEST_DIR}/${group}_tests.cpp ${BRIDGE_TEST_DIR}/BridgeTestSupport.cpp
                ${BRIDGE_TEST_DIR}/BridgeTestMain.cpp ${BRIDGE_TEST_DIR}/BridgeTestClasses.cpp
            DEPENDS velto_mono_test_support)
        target_compile_definitions(scripting_${name}_tests PRIVATE VELTO_BRIDGE_SCRIPTS_DIR="${BRIDGE_SCRIPTS_DIR}")
        add_dependencies(scripting_${name}_tests BridgeScripts)
    endif()
endforeach()
# The script tests build a data folder with the data builder too.
if(TARGET scripting_monoscripts_tests)
    target_link_libraries(scripting_monoscripts_tests PRIVATE velto_databuild)
endif()
