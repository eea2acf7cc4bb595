# Calls from the engine into scripts: method records and their registry,
# arguments, invocation records and the logging of script exceptions.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MethodRegistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RunningScriptMethod.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingArguments.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingExceptionLog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingInvocation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingMethod.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingMethodFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingStaticCalls.cpp
)
