list(APPEND CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AllocationRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AllocatorCounters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BaseAllocator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DynamicHeapAllocator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IDFreeList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IphoneNewLabelAllocator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LowLevelAllocator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryLabels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MurmurHash2A.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MurmurHash64A.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NewDelete.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OwnershipMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StackAllocator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TLSF.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoDefaultAllocator.cpp
)
