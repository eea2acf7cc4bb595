list(APPEND PLAYER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BuildSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphicsSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputManagerState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreferencesInterface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QualitySettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegisterPlayerClasses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RenderingServicesInterface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeBindings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeManager.cpp
)
