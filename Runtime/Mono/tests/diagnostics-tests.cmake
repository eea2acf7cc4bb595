# Layers, system information, the profiler, crash reports and the cursor as
# scripts use them. One runtime per program; the probe scripts are compiled
# at test time.
set(DIAGNOSTICS_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
velto_test(scripting_diagnostics_tests LABEL scripting OWN_MAIN
    SOURCES
        ${DIAGNOSTICS_TEST_DIR}/DiagnosticsTestMain.cpp
        ${DIAGNOSTICS_TEST_DIR}/DiagnosticsTestSupport.cpp
        ${DIAGNOSTICS_TEST_DIR}/ScriptDiagnostics_tests.cpp
        ${DIAGNOSTICS_TEST_DIR}/ScriptCrashReports_tests.cpp
        ${DIAGNOSTICS_TEST_DIR}/ScriptSystemInfo_tests.cpp
        ${DIAGNOSTICS_TEST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support host_opengles)
target_compile_definitions(scripting_diagnostics_tests PRIVATE
    VELTO_DIAGNOSTICS_PROBES_SOURCE="${DIAGNOSTICS_TEST_DIR}/DiagnosticsScripts/DiagnosticsProbes.cs")
