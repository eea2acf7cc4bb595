list(APPEND MATH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Vector3f.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Matrix3x3f.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Matrix4x4f.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Quaternionf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransformPoints.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MatrixKernels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SkinningKernels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VertexKernels.cpp
)
list(APPEND MATH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnimationCurve.cpp ${CMAKE_CURRENT_LIST_DIR}/Gradient.cpp)
list(APPEND MATH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PerlinNoise.cpp)
