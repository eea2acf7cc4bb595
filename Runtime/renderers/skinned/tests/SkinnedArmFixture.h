#pragma once
// A two-bone arm for the skinned mesh renderer's tests: a strip of ten
// vertices along x from the shoulder (0) to the hand (2), its weights moving
// from the upper bone to the forearm, bind poses of the straight arm, and one
// blend shape ("bulge", full weight 100) that lifts the elbow's two vertices
// by 0.3 along y. The forearm turns about z at the elbow (1, 0, 0).

#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace skinnedtest
{
constexpr int kArmVertices = 10;
constexpr float kBulgeLift = 0.3f;

/// The arm's mesh; destroyed by the caller.
Mesh* MakeArmMesh(bool withTangents = true);

class SkinnedArm
{
public:
    /// The renderer on "Arm" at the origin, bones "Shoulder" and "Elbow".
    explicit SkinnedArm(Mesh* mesh);
    ~SkinnedArm();
    SkinnedMeshRenderer& Renderer() const { return *m_Arm.Get<SkinnedMeshRenderer>(); }
    /// The forearm's turn about z at the elbow, in degrees.
    void Bend(float degrees);

    componenttest::TestObject m_Arm;
    componenttest::TestObject m_Shoulder;
    componenttest::TestObject m_Elbow;
};

/// Python's skinning of the arm's vertices with the forearm turned by that
/// many degrees: ten numbers (position, normal, tangent) a vertex. With raw
/// the normals and tangents keep the blend's length, as the processor's jobs
/// leave them; without, they are renormalised as the GPU's are.
std::vector<float> PythonArmSkinning(const Mesh& mesh, float degrees, bool raw, const std::string& folder);
} // namespace skinnedtest
