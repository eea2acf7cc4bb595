# The internal calls of the bridge, one file per managed class of VeltoEngine.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineTextAsset.cpp
)
