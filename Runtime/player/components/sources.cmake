list(APPEND PLAYER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AddComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComponentRequirements.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComponentScriptingInterface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DestroyList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DestroyObjectImmediately.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameObjectQueries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerComponentServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrimitiveObjects.cpp
)
