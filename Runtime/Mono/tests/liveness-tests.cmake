# The liveness walk of managed objects and the managed references it gives
# the unloading of unused assets. One runtime per program.
velto_test(scripting_liveness_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ObjectLiveness_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingTestMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support)

# The canvas's item lists need no runtime.
velto_test(canvas_item_lists_tests LABEL scripting
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/CanvasItemLists_tests.cpp
    DEPENDS velto_mono)

# The record buffer and engine handle references.
velto_test(scripting_records_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecordBuffer_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingTestMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support)

# A running coroutine's locals, over the script behaviour fixture.
velto_test(scripting_coroutine_liveness_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/CoroutineLiveness_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/BehaviourTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BridgeTestSupport.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingTestMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support)
target_compile_definitions(scripting_coroutine_liveness_tests PRIVATE
    VELTO_BEHAVIOUR_SCRIPTS_DIR="${CMAKE_CURRENT_LIST_DIR}/BehaviourScripts"
    VELTO_BRIDGE_SCRIPTS_DIR="${CMAKE_BINARY_DIR}/TestAssemblies")

# The UI module's classes, over the object model alone.
velto_test(ui_module_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/UIModule_tests.cpp
    DEPENDS velto_mono)
