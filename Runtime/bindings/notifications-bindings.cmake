# The internal calls of the local and remote notifications and their services.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineLocalNotification.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineRemoteNotification.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineNotificationServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineNotificationServicesHandles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineNotificationServicesUserInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineNotificationServicesExceptionHandler.cpp
)
# The bridge library is made after the fragments are read.
cmake_language(DEFER CALL target_link_libraries velto_mono PUBLIC velto_platform_notifications)
