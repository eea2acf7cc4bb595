list(APPEND CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LogReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineCore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlockPool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoolPrefs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CurrentDirectory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataFolders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/File.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileUtilities.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HandleTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PathNameUtility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaticInitList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemCopyBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UUID.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VersionNumber.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WordUtility.cpp
)
list(APPEND CORE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GLSLUtilities.cpp)
