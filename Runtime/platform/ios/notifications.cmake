# Local and remote notifications: the wrapper of a platform notification,
# the store of what the application received, the shell's entry points and
# the handles scripts hold, over the notification stand-in.
velto_module(velto_platform_notifications
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/NotificationLocalWrapper.cpp ${CMAKE_CURRENT_LIST_DIR}/NotificationCalendars.cpp
            ${CMAKE_CURRENT_LIST_DIR}/NotificationRemoteRecord.cpp ${CMAKE_CURRENT_LIST_DIR}/NotificationStore.cpp
            ${CMAKE_CURRENT_LIST_DIR}/NotificationScheduling.cpp ${CMAKE_CURRENT_LIST_DIR}/NotificationHandles.cpp
            ${CMAKE_CURRENT_LIST_DIR}/NotificationEntryPoints.cpp
    DEPENDS velto_core host_usernotifications host_uikit host_foundation)
velto_test(platform_notifications_tests LABEL platform
    SOURCES ${PROJECT_SOURCE_DIR}/Host/UIKit/tests/UIKitTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/NotificationStore_tests.cpp
    DEPENDS velto_platform_notifications)
# The application delegate's callbacks into the store, and the player's scenario lines.
find_package(PNG REQUIRED)
velto_test(shell_notifications_tests LABEL shell
    SOURCES ${PROJECT_SOURCE_DIR}/Classes/tests/ShellTestSupport.cpp
            ${PROJECT_SOURCE_DIR}/Host/UIKit/tests/UIKitTestSupport.cpp
            ${PROJECT_SOURCE_DIR}/Host/OpenGLES/tests/GLTestSupport.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/NotificationShell_tests.cpp
    DEPENDS velto_player_app velto_shell PNG::PNG)
