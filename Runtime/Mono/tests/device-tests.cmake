# The device and ad bindings over the shell's keyboard, ads (the iAd
# stand-in) and device services. One runtime per program.
velto_test(scripting_device_bindings_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceBindings_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingTestMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
        ${PROJECT_SOURCE_DIR}/Classes/UI/tests/ShellUITestSupport.cpp
    DEPENDS velto_mono_test_support velto_shell velto_shell_ui host_opengles)
target_compile_definitions(scripting_device_bindings_tests PRIVATE
    VELTO_DEVICE_SCRIPTS_DIR="${CMAKE_CURRENT_LIST_DIR}/DeviceScripts")
