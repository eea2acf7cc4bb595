# The internal calls of Resources, AssetBundle and its create request, and
# ScriptableObject, with the lookups they share and the making of script objects.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ScriptingAssetLookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineAssetBundle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineAssetBundleCreateRequest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineResources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VeltoEngineScriptableObject.cpp
    ${PROJECT_SOURCE_DIR}/Runtime/Mono/ScriptableObjectCreation.cpp
)
