# The serialized fields of scripts: selection and type trees, values through
# a serialized file and back, layout changes, references and the collector.
set(FIELDS_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
foreach(group ScriptFieldLayout ScriptFieldValues)
    if(EXISTS ${FIELDS_TEST_DIR}/${group}_tests.cpp)
        string(TOLOWER ${group} name)
        velto_test(scripting_${name}_tests LABEL scripting OWN_MAIN
            SOURCES ${FIELDS_TEST_DIR}/${group}_tests.cpp ${FIELDS_TEST_DIR}/ScriptFieldTestSupport.cpp
                ${FIELDS_TEST_DIR}/ScriptingTestMain.cpp ${FIELDS_TEST_DIR}/ScriptingLeakSuppressions.cpp
            DEPENDS velto_mono_test_support)
        target_compile_definitions(scripting_${name}_tests PRIVATE
            VELTO_FIELD_SCRIPTS_SOURCE="${FIELDS_TEST_DIR}/FieldScripts/FieldScripts.cs")
    endif()
endforeach()
