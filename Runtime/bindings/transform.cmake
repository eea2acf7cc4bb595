# The internal calls of the managed Transform.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineTransform.cpp
)
