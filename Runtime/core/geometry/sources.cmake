list(APPEND MATH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AABB.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MinMaxAABB.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Intersection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrustumGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PolygonClipping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShadowFocus.cpp
)
list(APPEND MATH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OutlineGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutlineTracing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteOutline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OutlineSimplification.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PolygonTessellator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteOutlineGeneration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AtlasPacking.cpp
)
