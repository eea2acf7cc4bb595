#pragma once
// Leaves a ribbon behind a moving object: while its transform moves it
// records world positions with the game time, forgets those older than
// m_Time seconds, and draws what is left newest first with a five-key colour
// table, its first pair of vertices always at the object's live position.
// Colour and width follow a point's place in the list, not its age. It may
// destroy its game object once the trail has died out. The recorded points
// live in memory only. Main thread.

#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/line/LineBuilder.h"

#include <deque>

/// The five colour keys at t = 0, 0.25, 0.5, 0.75 and 1, as files store them.
struct TrailColorKeys
{
    ColorRGBA32 keys[kLineColorKeyCount];

    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kLineColorKeyCount] = {"m_Color[0]", "m_Color[1]", "m_Color[2]",
                                                               "m_Color[3]", "m_Color[4]"};
        for (int i = 0; i < kLineColorKeyCount; ++i)
            transfer.Transfer(keys[i], kNames[i], 0);
    }
};

class TrailRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(TrailRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~TrailRenderer() override = default;

    /// Lifetime 5 s, keys 0-3 opaque white and key 4 transparent white,
    /// distance 0.1, no points, and moved, so the next update records.
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void UpdateTransformInfo() override;
    /// Expires old points, records the position when moved; rejoins the update list every time.
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // Script access; nothing else happens on these writes.
    float m_Time = 0.0f;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;
    TrailColorKeys m_Colors = {};

    /// Newest first, with the game time each was recorded at.
    const std::deque<Vector3f>& GetPoints() const { return m_Points; }
    const std::deque<float>& GetTimes() const { return m_Times; }
    const MinMaxAABB& GetTrailBounds() const { return m_TrailBounds; }

    void OnTransformChangedMessage(MessageData& data);
    static void PostInitializeClass();

private:
    float HalfMaxWidth() const;

    bool m_Moved = false;
    bool m_HadPoints = false;
    std::deque<Vector3f> m_Points;
    std::deque<float> m_Times;
    MinMaxAABB m_TrailBounds = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};

template <class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", 0x800);
    transfer.Transfer(m_StartWidth, "m_StartWidth", 0x800);
    transfer.Transfer(m_EndWidth, "m_EndWidth", 0x800);
    transfer.Transfer(m_Colors, "m_Colors", 0x800);
    TRANSFER(m_MinVertexDistance);
    TRANSFER(m_Autodestruct);
}

void RegisterClass_TrailRenderer();
