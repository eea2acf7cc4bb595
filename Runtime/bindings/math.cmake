# The internal calls behind the managed value types and Mathf.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineVector3.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineQuaternion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineMatrix4x4.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineBounds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineMathf.cpp
)
