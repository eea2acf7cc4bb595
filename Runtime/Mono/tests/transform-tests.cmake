# The managed Transform over engine hierarchies built natively, driven by test
# scripts compiled while the tests run (TransformScripts/*.cs).
set(TRANSFORM_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
velto_test(scripting_transform_tests LABEL scripting OWN_MAIN
    SOURCES ${TRANSFORM_TEST_DIR}/ScriptTransform_tests.cpp ${TRANSFORM_TEST_DIR}/ObjectsTestSupport.cpp
        ${TRANSFORM_TEST_DIR}/ObjectsTestClasses.cpp ${TRANSFORM_TEST_DIR}/ObjectsTestMain.cpp
        ${TRANSFORM_TEST_DIR}/BridgeTestSupport.cpp ${TRANSFORM_TEST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support)
target_compile_definitions(scripting_transform_tests PRIVATE
    VELTO_OBJECT_SCRIPTS_DIR="${TRANSFORM_TEST_DIR}/TransformScripts"
    VELTO_BRIDGE_SCRIPTS_DIR="${CMAKE_BINARY_DIR}/TestAssemblies")

# The reflection helpers of the engine module over script classes with
# attributes (AttributeScripts/*.cs).
velto_test(scripting_attribute_tests LABEL scripting OWN_MAIN
    SOURCES ${TRANSFORM_TEST_DIR}/ScriptAttributes_tests.cpp ${TRANSFORM_TEST_DIR}/ObjectsTestSupport.cpp
        ${TRANSFORM_TEST_DIR}/ObjectsTestClasses.cpp ${TRANSFORM_TEST_DIR}/ObjectsTestMain.cpp
        ${TRANSFORM_TEST_DIR}/BridgeTestSupport.cpp ${TRANSFORM_TEST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support)
target_compile_definitions(scripting_attribute_tests PRIVATE
    VELTO_OBJECT_SCRIPTS_DIR="${TRANSFORM_TEST_DIR}/AttributeScripts"
    VELTO_BRIDGE_SCRIPTS_DIR="${CMAKE_BINARY_DIR}/TestAssemblies")
