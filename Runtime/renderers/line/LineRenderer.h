#pragma once
// Draws a list of points the user gives as a camera-facing ribbon, rebuilt
// for each camera on every render; nothing is kept between renders. The
// points are world positions, or local to the game object's transform when
// m_UseWorldSpace is off. Renderable exactly while there are 2 points or
// more. Main thread.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/line/LineBuilder.h"

class LineRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(LineRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

    LineRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~LineRenderer() override = default;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// World space, the points (0, 0, 0) and (0, 0, 1), opaque white; widths stay.
    void Reset() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    /// The most points a line takes: its strip goes to the dynamic vertex
    /// buffer in one chunk of two vertices a point.
    static constexpr int kMaxPoints = 1 << 20;
    /// A negative count is reported and taken as 0, one above kMaxPoints is
    /// reported and changes nothing; new points are (0, 0, 0).
    void SetVertexCount(int count);
    /// An index outside the points is reported and nothing is stored.
    void SetPosition(int index, const Vector3f& position);
    void SetUseWorldSpace(bool useWorldSpace);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    /// Script setters write widths and colours here, then call SetDirtyInScene.
    LineParameters& GetParameters() { return m_Parameters; }
    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }

    static void PostInitializeClass();

private:
    bool m_UseWorldSpace = false;
    LineParameters m_Parameters;
    dynamic_array<Vector3f> m_Positions;
};

template <class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions", 0x800);
    transfer.Transfer(m_Parameters, "m_Parameters", 0x800);
    TRANSFER(m_UseWorldSpace);
}

void RegisterClass_LineRenderer();
