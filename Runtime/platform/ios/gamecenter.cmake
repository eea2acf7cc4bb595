# The engine's social platform on Game Center, over the GameKit stand-in.
# It knows no managed types: the scripting bindings install its answers.
velto_module(velto_platform_gamecenter
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/GameCenterAnswers.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GameCenterCallbackQueue.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GameCenterContext.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GameCenterPlayers.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GameCenterAchievements.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GameCenterLeaderboards.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GameCenterViews.cpp
        ${CMAKE_CURRENT_LIST_DIR}/GameCenterInstall.cpp
    DEPENDS velto_platform velto_core velto_player host_gamekit host_uikit)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tests/gamecenter-tests.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/tests/gamecenter-tests.cmake)
endif()
