# The runtime's start and end, the scripting manager with its assemblies and
# class tables, the utilities and exceptions of the internal calls, managed
# references, threads, text assets.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AssemblyCodeCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AssemblyImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AssemblyMetadataCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AssemblyTableCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AssemblyTableSchema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommonScriptingClasses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoInternalCalls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoManagerLoading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoManagerScripts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoNativeSymbols.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoPlayerInstall.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoRuntimeBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoRuntimeStartup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegisterMonoClasses.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingArrays.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingClassCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingExceptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingGCHandle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingManagerScriptCaches.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingStrings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingThreadAttach.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingUtility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextAsset.cpp
)
