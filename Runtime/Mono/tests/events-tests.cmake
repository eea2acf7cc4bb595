# Events and their persistent calls on a builder-made scene: stored calls
# invoked after loading, run-time listeners, and the calls data may not make.
set(EVENTS_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
velto_test(scripting_events_tests LABEL scripting OWN_MAIN
    SOURCES ${EVENTS_TEST_DIR}/Events_tests.cpp ${EVENTS_TEST_DIR}/ScriptingTestMain.cpp
        ${EVENTS_TEST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_databuild velto_mono_test_support)
target_compile_definitions(scripting_events_tests PRIVATE VELTO_EVENT_SCRIPTS_DIR="${EVENTS_TEST_DIR}/EventScripts")
