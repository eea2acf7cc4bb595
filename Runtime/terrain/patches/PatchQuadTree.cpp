#include "Runtime/terrain/patches/PatchQuadTree.h"

#include "Runtime/terrain/heightmap/Heightmap.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"

#include <algorithm>
#include <cmath>

PatchQuadTree::PatchQuadTree(const Heightmap& heightmap, const Vector3f& position)
    : m_Position(position), m_Heightmap(heightmap)
{
    Reload();
}

float PatchQuadTree::ComputeLevelFactor(float fieldOfViewDegrees, float nearPlane, float viewportHeight,
                                        float pixelError)
{
    const float t = std::tan(fieldOfViewDegrees * 0.5f / 360.0f * 2.0f * float(M_PI));
    return (nearPlane / std::fabs(nearPlane * t)) / (pixelError * 2.0f / viewportHeight);
}

void PatchQuadTree::SetNeighbors(PatchQuadTree* top, PatchQuadTree* right, PatchQuadTree* bottom,
                                 PatchQuadTree* left)
{
    m_Neighbors[kPatchTop] = top;
    m_Neighbors[kPatchRight] = right;
    m_Neighbors[kPatchBottom] = bottom;
    m_Neighbors[kPatchLeft] = left;
}

void PatchQuadTree::Reload()
{
    for (PatchNode& node : m_Nodes)
    {
        RetireNode(node);
        node.state = node.previousState = PatchState::Hidden;
    }
    m_Scale = m_Heightmap.GetScale();
    m_Levels = m_Heightmap.GetLevels();
    BuildNodes();
}

void PatchQuadTree::BuildNodes()
{
    m_Nodes.resize(PatchCountForLevels(m_Levels));
    m_States.assign(m_Nodes.size(), PatchState::Hidden);
    for (int level = 0; level <= m_Levels; ++level)
        m_LevelStart[level] = PatchIndex(m_Levels, 0, 0, level);
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int side = PatchesPerSide(m_Levels, level);
        for (int z = 0; z < side; ++z)
        {
            for (int x = 0; x < side; ++x)
            {
                PatchNode& node = m_Nodes[size_t(PatchIndex(m_Levels, x, z, level))];
                node.x = x;
                node.z = z;
                node.level = level;
            }
        }
    }
    RefreshErrors();
    RefreshBounds();
}

void PatchQuadTree::RefreshErrors()
{
    for (PatchNode& node : m_Nodes)
        node.error = m_Heightmap.GetPatchError(node.x, node.z, node.level);
}

void PatchQuadTree::RefreshBounds()
{
    for (PatchNode& node : m_Nodes)
    {
        node.lodBounds = m_Heightmap.GetPatchBounds(node.x, node.z, node.level);
        node.lodBounds.m_Center += m_Position;
    }
}

void PatchQuadTree::SelectLevels(const PatchView& view)
{
    m_MaximumLevel = view.maximumLevel >= 0 ? std::min(view.maximumLevel, m_Levels) : 0;
    m_LevelFactor = view.levelFactor;
    m_CameraPosition = view.cameraPosition;
    m_BaseMapDistanceSquared = view.baseMapDistance * view.baseMapDistance;
    if (!m_Nodes.empty())
        Mark(GetRoot());
}

void PatchQuadTree::Mark(PatchNode& node)
{
    const float distance = SqrDistancePointAABB(m_CameraPosition, node.lodBounds);
    const float projected = node.error * m_LevelFactor;
    if (distance > projected * projected || node.level == m_MaximumLevel)
    {
        MakeDrawn(node, distance);
        return;
    }
    SetState(node, PatchState::Split);
    for (int child = 0; child < 4; ++child)
        Mark(Child(node, child));
}

void PatchQuadTree::MakeDrawn(PatchNode& node, float sqrDistance)
{
    const PatchState before = node.state;
    SetState(node, PatchState::Drawn);
    node.flags = std::uint8_t((node.flags & ~kPatchNear) | (sqrDistance < m_BaseMapDistanceSquared ? kPatchNear : 0));
    // Below a drawn or hidden node everything is already hidden.
    if (before == PatchState::Split)
        HideDescendants(node);
}

void PatchQuadTree::HideDescendants(PatchNode& node)
{
    if (node.level == 0)
        return;
    for (int child = 0; child < 4; ++child)
    {
        PatchNode& below = Child(node, child);
        const PatchState before = below.state;
        SetState(below, PatchState::Hidden);
        if (before == PatchState::Split)
            HideDescendants(below);
    }
}

PatchNode* PatchQuadTree::FindNodeAcrossBorders(int x, int z, int level, PatchQuadTree** tree)
{
    PatchQuadTree* current = this;
    // Each step crosses one border; a ring of neighbours could otherwise loop.
    for (int steps = 0; steps < 8 && current != nullptr; ++steps)
    {
        if (level < 0 || current->m_Levels < level || current->m_Nodes.empty())
            return nullptr;
        const int s = PatchesPerSide(current->m_Levels, level);
        if (x >= 0 && x < s && z >= 0 && z < s)
        {
            if (tree != nullptr)
                *tree = current;
            return &current->NodeAt(x, z, level);
        }
        if (x == -1 && current->m_Neighbors[kPatchLeft] != nullptr)
        {
            x = s - 1;
            current = current->m_Neighbors[kPatchLeft];
        }
        else if (x == s && current->m_Neighbors[kPatchRight] != nullptr)
        {
            x = 0;
            current = current->m_Neighbors[kPatchRight];
        }
        else if (z == s && current->m_Neighbors[kPatchTop] != nullptr)
        {
            z = 0;
            current = current->m_Neighbors[kPatchTop];
        }
        else if (z == -1 && current->m_Neighbors[kPatchBottom] != nullptr)
        {
            z = s - 1;
            current = current->m_Neighbors[kPatchBottom];
        }
        else
        {
            return nullptr;
        }
    }
    return nullptr;
}

int PatchQuadTree::GetEdgeMask(const PatchNode& node) const
{
    return 15 & ~const_cast<PatchQuadTree*>(this)->HiddenNeighbors(node);
}

int PatchQuadTree::HiddenNeighborsOnBorder(const PatchNode& node, int side)
{
    const PatchState* p = &m_States[size_t(&node - m_Nodes.data())];
    const bool inside[4] = {node.x > 0, node.x < side - 1, node.z < side - 1, node.z > 0};
    const int stride[4] = {-1, 1, side, -side};
    int mask = 0;
    for (int direction = 0; direction < 4; ++direction)
    {
        bool hidden;
        if (inside[direction])
        {
            hidden = p[stride[direction]] == PatchState::Hidden;
        }
        else
        {
            const PatchNode* neighbor = GetNeighborNode(node, direction);
            hidden = neighbor != nullptr && neighbor->state == PatchState::Hidden;
        }
        mask |= int(hidden) << direction;
    }
    return mask;
}

PatchNode* PatchQuadTree::Parent(const PatchNode& node)
{
    if (node.level >= m_Levels)
        return nullptr;
    return &NodeAt(node.x / 2, node.z / 2, node.level + 1);
}

void PatchQuadTree::EnforceNeighborLevels()
{
    if (!m_Nodes.empty())
        EnforceNode(GetRoot());
}

void PatchQuadTree::EnforceNode(PatchNode& node)
{
    if (node.state == PatchState::Hidden)
        return;
    if (node.state == PatchState::Split)
    {
        for (int child = 0; child < 4; ++child)
            EnforceNode(Child(node, child));
        return;
    }
    // A split below only ever shows hidden nodes: a neighbour seen here as not
    // hidden stays so, one seen hidden is looked at again in its turn.
    for (int hidden = HiddenNeighbors(node); hidden != 0; hidden &= hidden - 1)
    {
        PatchQuadTree* owner = nullptr;
        PatchNode* neighbor = GetNeighborNode(node, __builtin_ctz(unsigned(hidden)), &owner);
        if (neighbor == nullptr || neighbor->state != PatchState::Hidden || neighbor->level >= owner->m_Levels)
            continue;
        PatchNode* parent = owner->Parent(*neighbor);
        if (parent->state == PatchState::Hidden)
            owner->SplitParent(*parent);
    }
}

void PatchQuadTree::SplitParent(PatchNode& node)
{
    PatchNode* parent = Parent(node);
    if (parent == nullptr)
        return;
    if (parent->state == PatchState::Hidden)
        SplitParent(*parent);
    if (parent->state != PatchState::Drawn)
        return;
    PatchNode* children[4];
    for (int child = 0; child < 4; ++child)
    {
        children[child] = &Child(*parent, child);
        MakeDrawn(*children[child]);
    }
    for (PatchNode* child : children)
        EnforceNode(*child);
    SetState(*parent, PatchState::Split);
}
