# The internal calls of the managed Object that rest on the wrappers.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineObject.cpp
)
