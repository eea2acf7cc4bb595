list(APPEND OBJECTS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ClassRegistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClassRegistryData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorExtension.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EventManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Object.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ObjectTypeTree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PooledString.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PPtr.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegisterAllClasses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingBridgeInterface.cpp
)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Behaviour.cpp ${CMAKE_CURRENT_LIST_DIR}/BehaviourManager.cpp ${CMAKE_CURRENT_LIST_DIR}/DelayedCallManager.cpp ${CMAKE_CURRENT_LIST_DIR}/GameClockInterface.cpp)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp ${CMAKE_CURRENT_LIST_DIR}/ManagerSlotTable.cpp ${CMAKE_CURRENT_LIST_DIR}/GlobalManagerLoading.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayerLoopInterface.cpp ${CMAKE_CURRENT_LIST_DIR}/CursorState.cpp ${CMAKE_CURRENT_LIST_DIR}/NamedObject.cpp ${CMAKE_CURRENT_LIST_DIR}/TagManager.cpp)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Component.cpp ${CMAKE_CURRENT_LIST_DIR}/ComponentServicesInterface.cpp ${CMAKE_CURRENT_LIST_DIR}/GameObject.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageDispatchTable.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageIdentifier.cpp)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Transform.cpp ${CMAKE_CURRENT_LIST_DIR}/TransformWorldSpace.cpp)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ObjectCloning.cpp ${CMAKE_CURRENT_LIST_DIR}/GameObjectFactory.cpp)
