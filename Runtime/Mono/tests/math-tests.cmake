# The managed value types and Mathf against the reference table that
# math_reference_table.py computes at test time (python3, standard library
# only). The managed side of the comparison is MathScripts.dll, built here.
set(MATH_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MATH_SCRIPTS_DIR ${CMAKE_BINARY_DIR}/TestAssemblies/Math)
velto_csharp_assembly(MathScripts OUTPUT MathScripts.dll DIRECTORY ${MATH_SCRIPTS_DIR}
    SOURCES ${MATH_TEST_DIR}/MathScripts/MathCases.cs REFERENCES VeltoEngine)

velto_test(scripting_math_tests LABEL scripting OWN_MAIN
    SOURCES ${MATH_TEST_DIR}/MathValueTypes_tests.cpp ${MATH_TEST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support)
target_compile_definitions(scripting_math_tests PRIVATE
    VELTO_MATH_SCRIPTS_DIR="${MATH_SCRIPTS_DIR}"
    VELTO_MATH_TABLE_SCRIPT="${MATH_TEST_DIR}/math_reference_table.py")
add_dependencies(scripting_math_tests MathScripts)
