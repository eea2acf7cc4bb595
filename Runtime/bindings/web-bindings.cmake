# The internal calls of web requests, the download cache and the console
# writer, and of the small classes beside them (weak listeners, light-probe
# groups).
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineWWW.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineCaching.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineVeltoLogWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineWeakListenerBindings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineLightProbeGroup.cpp
)
