# Components found by managed type or by name, script messages by method
# name, what the Component and GameObject bindings share, and the component
# rules' view of scripts.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ComponentSearch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonoComponentScripting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptMessages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptMessagesBridge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingGameObjectAccess.cpp
)
