# The script behaviour component, coroutines, and the Behaviour,
# MonoBehaviour, Debug and Display script API. The test scripts in
# BehaviourScripts/ are compiled when each program starts; CTest runs each
# case in a process of its own.
set(BEHAVIOUR_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
foreach(group MonoBehaviour Coroutine BehaviourBindings)
    if(EXISTS ${BEHAVIOUR_TEST_DIR}/${group}_tests.cpp)
        string(TOLOWER ${group} name)
        velto_test(scripting_${name}_tests LABEL scripting OWN_MAIN
            SOURCES ${BEHAVIOUR_TEST_DIR}/${group}_tests.cpp ${BEHAVIOUR_TEST_DIR}/BehaviourTestSupport.cpp
                ${BEHAVIOUR_TEST_DIR}/BridgeTestSupport.cpp ${BEHAVIOUR_TEST_DIR}/ScriptingTestMain.cpp
                ${BEHAVIOUR_TEST_DIR}/ScriptingLeakSuppressions.cpp
            DEPENDS velto_mono_test_support)
        target_compile_definitions(scripting_${name}_tests PRIVATE
            VELTO_BEHAVIOUR_SCRIPTS_DIR="${BEHAVIOUR_TEST_DIR}/BehaviourScripts"
            VELTO_BRIDGE_SCRIPTS_DIR="${CMAKE_BINARY_DIR}/TestAssemblies")
    endif()
endforeach()
