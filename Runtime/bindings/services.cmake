# The internal calls of the scripts' services: time, random numbers,
# preferences, ads, input and sensors, the application and its operations.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ScriptRandomGenerator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineRandom.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEnginePlayerPrefs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineGyroscope.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineLocationService.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineCompass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptShellServices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptScreenshotRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineAsyncOperation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineApplication.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineADBannerView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineADInterstitialAd.cpp
)
