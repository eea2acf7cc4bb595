# The video player with its frame sampling, and the full-screen movie of the
# platform layer, which reaches into the shell (keyboard, rotation, views).
target_sources(velto_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/VideoSampling.cpp ${CMAKE_CURRENT_LIST_DIR}/VideoPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoPlayerView.cpp ${PROJECT_SOURCE_DIR}/Runtime/platform/ios/FullScreenMovie.cpp)
target_link_libraries(velto_shell PUBLIC host_avfoundation host_mediaplayer velto_platform_media)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tests/media-tests.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/tests/media-tests.cmake)
endif()
