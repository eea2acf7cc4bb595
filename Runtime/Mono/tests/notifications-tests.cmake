# Notifications through their script API, over the notification stand-in on
# the virtual clock. One runtime per program.
velto_test(scripting_notifications_tests LABEL scripting OWN_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptNotifications_tests.cpp ${CMAKE_CURRENT_LIST_DIR}/ScriptingLeakSuppressions.cpp
    DEPENDS velto_mono_test_support velto_platform_notifications)
target_compile_definitions(scripting_notifications_tests PRIVATE
    VELTO_NOTIFICATION_SCRIPT="${CMAKE_CURRENT_LIST_DIR}/NotificationScripts/NotificationProbe.cs")
