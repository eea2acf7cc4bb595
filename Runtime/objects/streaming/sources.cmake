# Streaming: preloading, web streams, bundles, the download cache and
# downloads. Each area lists its files in its own fragment.
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PreloadData.cpp)
foreach(area webstream cache preload bundle www)
    include(${CMAKE_CURRENT_LIST_DIR}/${area}.cmake OPTIONAL)
endforeach()
# Player platform answers and UTF-8 to UTF-16 conversion.
list(APPEND OBJECTS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayerPlatform.cpp ${CMAKE_CURRENT_LIST_DIR}/UTF8ToUTF16.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UTF16ToUTF8.cpp)
