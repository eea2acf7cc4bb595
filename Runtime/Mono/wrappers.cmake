# Engine objects and their managed wrappers: binding, resolution, queries by
# managed type, destruction from scripts, tracked native records, and the
# object model's bridge.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FindObjectsOfType.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoScriptingBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingDestroy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingObjectWrapper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrackedScriptingObject.cpp
)
