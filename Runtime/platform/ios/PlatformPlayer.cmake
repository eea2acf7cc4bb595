# The parts of the platform layer that sit above the object model: the
# preferences over the user defaults and the plug-in message queue.
velto_module(velto_platform_player
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayerPrefs.cpp ${CMAKE_CURRENT_LIST_DIR}/PluginMessageQueue.cpp
    DEPENDS velto_objects host_foundation)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests)
# The user-authorization requests and their dialog.
target_sources(velto_platform_player PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UserAuthorizationManager.cpp)
# The engine entry points of the shell, above the player.
target_sources(velto_platform_player PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EngineEntryPoints.cpp)
target_link_libraries(velto_platform_player PUBLIC velto_player)
# The screen manager and the shell's screen entry points, the start-up
# resolution, the crash reports of earlier runs and the shell's input hooks.
target_sources(velto_platform_player PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../ScreenManager.cpp ${CMAKE_CURRENT_LIST_DIR}/ScreenState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenManagerIPhone.cpp ${CMAKE_CURRENT_LIST_DIR}/ScreenEntryPoints.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TargetResolution.cpp ${CMAKE_CURRENT_LIST_DIR}/CrashReports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlatformInput.cpp)
target_link_libraries(velto_platform_player PUBLIC host_crashreporter)
