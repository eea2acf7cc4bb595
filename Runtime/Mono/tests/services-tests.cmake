# The scripts' services: time, random numbers, preferences, input and
# sensors, the application and its operations. One runtime per program.
set(SERVICES_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})

foreach(group ScriptRandom ScriptServices)
    if(EXISTS ${SERVICES_TEST_DIR}/${group}_tests.cpp)
        string(TOLOWER ${group} name)
        velto_test(scripting_${name}_tests LABEL scripting OWN_MAIN
            SOURCES ${SERVICES_TEST_DIR}/${group}_tests.cpp ${SERVICES_TEST_DIR}/ScriptingTestMain.cpp
                ${SERVICES_TEST_DIR}/ScriptingLeakSuppressions.cpp
            DEPENDS velto_mono_test_support)
    endif()
endforeach()

# Input over the touch table's fixture.
velto_test(scripting_scriptinput_tests LABEL scripting OWN_MAIN
    SOURCES ${SERVICES_TEST_DIR}/ScriptInput_tests.cpp ${SERVICES_TEST_DIR}/ScriptingTestMain.cpp
        ${SERVICES_TEST_DIR}/ScriptingLeakSuppressions.cpp
        ${PROJECT_SOURCE_DIR}/Runtime/platform/ios/tests/TouchTableTestSupport.cpp
    DEPENDS velto_mono_test_support velto_platform_input)

# Player processes of their own: each test starts this program again.
velto_test(scripting_prefs_relaunch_tests LABEL scripting OWN_MAIN
    SOURCES ${SERVICES_TEST_DIR}/PrefsRelaunch_tests.cpp ${SERVICES_TEST_DIR}/ServicesPlayerProcess.cpp
        ${SERVICES_TEST_DIR}/ScriptingLeakSuppressions.cpp
        ${PROJECT_SOURCE_DIR}/Runtime/player/loop/tests/ChildProcess.cpp
    DEPENDS velto_mono_test_support velto_platform_player)
target_compile_definitions(scripting_prefs_relaunch_tests PRIVATE VELTO_PLAYER_DATA_DIR="${CMAKE_BINARY_DIR}/bin/Data")
add_dependencies(scripting_prefs_relaunch_tests player_data VeltoEngine)

# Application on a running player over the three-level build.
velto_test(scripting_scriptapplication_tests LABEL scripting OWN_MAIN
    SOURCES ${SERVICES_TEST_DIR}/ScriptApplication_tests.cpp ${SERVICES_TEST_DIR}/ScriptingLeakSuppressions.cpp
        ${SERVICES_TEST_DIR}/ScriptingTestPlayer.cpp
    DEPENDS velto_mono_test_support velto_platform_player)
target_compile_definitions(scripting_scriptapplication_tests PRIVATE
    VELTO_THREE_LEVELS_DATA_DIR="${CMAKE_BINARY_DIR}/Runtime/player/levels/tests/three-levels/Data")
add_dependencies(scripting_scriptapplication_tests three_levels_data VeltoEngine)
