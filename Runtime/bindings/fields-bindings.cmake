# The internal calls of the engine types that scripts hold in serialized fields.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineAnimationCurve.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineGradient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineGUIStyle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineRectOffset.cpp
)
