# Script assets and the shared script caches with their method tables.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MonoScript.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoScriptCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoScriptCacheBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptType.cpp
)
