list(APPEND OBJECTS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CacheReaderBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CacheWriterBase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CachedReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CachedWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileCacherRead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryCacherReadBlocks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryCacheReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryCacheWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResourceImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TypeTree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TypeTreeTransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BinaryReadTransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BinaryWriteTransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IDRemapTransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IDCollectorFunctor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransferUtility.cpp
)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/AwakeQueue.cpp)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SerializedFile.cpp ${CMAKE_CURRENT_LIST_DIR}/SerializedFileWriter.cpp ${CMAKE_CURRENT_LIST_DIR}/Remapper.cpp ${CMAKE_CURRENT_LIST_DIR}/PersistentManager.cpp ${CMAKE_CURRENT_LIST_DIR}/PathNamePersistentManager.cpp)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/BlockMemoryCacheWriter.cpp)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/BlobWriter.cpp)
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoadedHierarchyCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/PersistentManagerHierarchyLoad.cpp)
