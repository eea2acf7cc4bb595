# The in-memory social platform, and the engine module's console writer,
# weak listeners, light-probe groups and unhandled-exception handler, as
# scripts use them. One runtime per program.
velto_test(scripting_local_social_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptLocalSocial_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support)
target_compile_definitions(scripting_local_social_tests PRIVATE
    VELTO_LOCAL_SOCIAL_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/SocialScripts/LocalSocialProbe.cs")

velto_test(scripting_engine_module_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptEngineModule_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support)
target_compile_definitions(scripting_engine_module_tests PRIVATE
    VELTO_MODULE_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/ModuleScripts/ModuleProbe.cs")
