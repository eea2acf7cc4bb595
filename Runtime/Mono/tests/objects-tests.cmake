# The script API of objects, components and game objects, the component
# searches and the script messages, over test scripts compiled while the
# tests run (ObjectScripts/*.cs). Each program starts the runtime once.
set(OBJECTS_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
foreach(group ScriptObjects ComponentSearch ScriptMessages)
    if(EXISTS ${OBJECTS_TEST_DIR}/${group}_tests.cpp)
        string(TOLOWER ${group} name)
        velto_test(scripting_${name}_tests LABEL scripting OWN_MAIN
            SOURCES ${OBJECTS_TEST_DIR}/${group}_tests.cpp ${OBJECTS_TEST_DIR}/ObjectsTestSupport.cpp
                ${OBJECTS_TEST_DIR}/ObjectsTestClasses.cpp ${OBJECTS_TEST_DIR}/ObjectsTestMain.cpp
                ${OBJECTS_TEST_DIR}/BridgeTestSupport.cpp ${OBJECTS_TEST_DIR}/ScriptingLeakSuppressions.cpp
            DEPENDS velto_mono_test_support)
        target_compile_definitions(scripting_${name}_tests PRIVATE
            VELTO_OBJECT_SCRIPTS_DIR="${OBJECTS_TEST_DIR}/ObjectScripts"
            VELTO_BRIDGE_SCRIPTS_DIR="${CMAKE_BINARY_DIR}/TestAssemblies")
    endif()
endforeach()
