# The internal calls of the managed Component and GameObject.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineComponent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineGameObject.cpp
)
