# The script behaviour component, its calls into scripts, engine messages,
# coroutines and the main-thread release of what managed finalizers free.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Coroutine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainThreadReleaseQueue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoBehaviour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoBehaviourBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoBehaviourCalls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoBehaviourMessages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoBehaviourPlayerHooks.cpp
)
