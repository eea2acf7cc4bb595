# Web streams: the container header and directory, CRC-32, the LZMA decoder,
# the readers (memory and download cache) and the stream with its worker.
list(APPEND OBJECTS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Crc32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WebStreamHeader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WebStreamDirectory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LzmaStreamAllocator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LzmaDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileStreamBlocks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompressedFileStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UncompressedFileStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiskCacheFileWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CompressedFileStreamDiskCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UncompressedFileStreamDiskCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WebStreamChunkPool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoWebStream.cpp)
