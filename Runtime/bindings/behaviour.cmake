# The internal calls of Behaviour, MonoBehaviour, Coroutine, Debug and Display.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineBehaviour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineCoroutine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineDebug.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineDisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineMonoBehaviour.cpp
)
