list(APPEND CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Mutex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Semaphore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainThread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Thread.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JobScheduler.cpp
)
