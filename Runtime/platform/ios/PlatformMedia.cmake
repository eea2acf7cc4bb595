# The URL opening and MD5 digest, the web page over the game and the
# hardware statistics report, over the web view stand-in.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELTO_MEDIA_NETTLE REQUIRED IMPORTED_TARGET nettle)
velto_module(velto_platform_media
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlatformURLServices.cpp ${CMAKE_CURRENT_LIST_DIR}/WebViewController.cpp
            ${CMAKE_CURRENT_LIST_DIR}/HardwareStatistics.cpp
    DEPENDS velto_platform_player velto_platform host_webview host_uikit host_opengles
    PRIVATE_DEPENDS PkgConfig::VELTO_MEDIA_NETTLE host_urlconnection)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/tests/media-tests.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/tests/media-tests.cmake)
endif()
