list(APPEND PLAYER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PlayerLoop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerLoopHooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerStartup.cpp
)
