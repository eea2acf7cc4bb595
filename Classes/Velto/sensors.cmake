# The shell's motion sensors, game controllers, location service and compass,
# over the CoreMotion, GameController and CoreLocation stand-ins.
velto_module(velto_shell_sensors
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/ShellFlags.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SensorCompensation.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MotionSensors.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GameControllers.cpp
        ${CMAKE_CURRENT_LIST_DIR}/LocationService.cpp
        ${CMAKE_CURRENT_LIST_DIR}/LocationServiceDelegate.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SensorServicesInstall.cpp
    DEPENDS host_coremotion host_corelocation host_gamecontroller
            velto_platform_input velto_platform_player velto_platform)
include(${CMAKE_CURRENT_LIST_DIR}/tests/sensors_tests.cmake)
