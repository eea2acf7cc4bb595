# The internal calls of LayerMask, SystemInfo, Profiler, Reproduction,
# CrashReport and Cursor.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineCrashReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineCursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineLayerMask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineProfiler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineReproduction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineSystemInfo.cpp
)
