# The Game Center social platform against the GameKit stand-in.
find_package(PNG REQUIRED)
set(GAMECENTER_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
velto_test(platform_gamecenter_tests LABEL platform
    SOURCES ${GAMECENTER_TEST_DIR}/GameCenterTestSupport.cpp ${GAMECENTER_TEST_DIR}/GameCenterPlatform_tests.cpp
            ${GAMECENTER_TEST_DIR}/GameCenterAchievements_tests.cpp
            ${GAMECENTER_TEST_DIR}/PlatformServicesTestSupport.cpp
            ${PROJECT_SOURCE_DIR}/Runtime/core/utilities/tests/UtilityTestSupport.cpp
    DEPENDS velto_platform_gamecenter host_scenario_format PNG::PNG)
