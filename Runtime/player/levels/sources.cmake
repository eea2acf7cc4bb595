list(APPEND PLAYER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GUIEventQueue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputEvent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelIntegration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelLoadHooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LevelLoadState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModuleInterfaces.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MutualLinkList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreviousLevelDestruction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SegmentBounds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WeldVertices.cpp
)
