# The shell's motion sensors, game controllers and location service against
# their stand-ins, a real sensor store and a real input manager.
velto_test(shell_sensors_tests LABEL shell OWN_MAIN
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/SensorTestMain.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SensorTestSupport.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SensorCompensation_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MotionSensors_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GameControllers_tests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/LocationService_tests.cpp
        ${PROJECT_SOURCE_DIR}/Runtime/core/utilities/tests/UtilityTestSupport.cpp
    DEPENDS velto_shell_sensors velto_player)
