# What the sensor script bindings ask of the shell's motion, controller and
# location code, through a table the shell fills.
target_sources(velto_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SensorShellServices.cpp)
velto_test(platform_sensor_services_tests LABEL platform
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SensorShellServices_tests.cpp
    DEPENDS velto_platform)
