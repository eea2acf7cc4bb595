list(APPEND MATH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AABB.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MinMaxAABB.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Intersection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrustumGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PolygonClipping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShadowFocus.cpp
)
