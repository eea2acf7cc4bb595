# What managed code still reaches of the engine's objects, for the unloading
# of unused assets: the liveness walk and the feed of the player's pass.
list(APPEND MONO_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LivenessClassLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LivenessState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ManagedAssetReferences.cpp
)
