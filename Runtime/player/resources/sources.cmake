list(APPEND PLAYER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BuiltinResourceManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BuiltinResourceTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GenericSlowGarbageCollector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InstanceIDIndexLookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnloadUnusedAssets.cpp
)
