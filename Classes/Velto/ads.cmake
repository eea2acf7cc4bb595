# The ad banners and interstitials over the iAd stand-in, the queue of
# application events the player loop hands to scripts, and the shell's
# movie, indicator and keyboard as the scripts' device services reach them.
target_sources(velto_shell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ApplicationEvents.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoADBanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoInterstitialAd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AdFunctions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceServicesInstall.cpp)
target_link_libraries(velto_shell PUBLIC host_iad)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tests/ads-tests.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/tests/ads-tests.cmake)
endif()
