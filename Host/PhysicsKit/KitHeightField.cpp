// Height fields: the kit's copy of the samples, Bullet's transposed copy of
// the heights, reloads and rectangle replacements, the descriptions'
// defaults and checks, and the exact ray test over the field's triangles.
//
// Bullet reads the heights by pointer, x fastest, and centres the field on
// its bounds. The shape therefore gives Bullet the fixed range 0..32766 (so
// the bounds never move when samples change) and places it, as the child of
// a compound, half its size away, so that sample (0, 0) at height 0 is the
// shape's origin. Its quads are split from (x, z) to (x + 1, z + 1), the
// diagonal the terrain draws and interpolates on.

#include "KitInternal.h"
#include "KitFieldTerrain.h"
#include "KitRaycast.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr NxReal kSmallestScale = 1.1920929e-7f;
constexpr NxReal kTopOfRange = 32766.0f;

/// Bodies resting on a field sleep; ground that moves under them must wake them.
void WakeBodiesOn(const std::vector<KitShapeCore*>& shapes)
{
    for (KitShapeCore* shape : shapes)
    {
        if (shape->bulletShape == nullptr)
            continue;
        KitWriteLock lock(shape->actor.Scene().Lock());
        btVector3 min, max;
        shape->bulletShape->getAabb(ToBt(shape->GlobalPose()), min, max);
        btCollisionObjectArray& objects = shape->actor.Scene().World().getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
        {
            btCollisionObject* object = objects[i];
            if (object->isStaticOrKinematicObject())
                continue;
            btVector3 objectMin, objectMax;
            object->getCollisionShape()->getAabb(object->getWorldTransform(), objectMin, objectMax);
            if (TestAabbAgainstAabb2(min, max, objectMin, objectMax))
                object->activate(true);
        }
    }
}

/// Bullet's order from the kit's, in square blocks: a row of one is a
/// column of the other, and going down a column of the largest field steps
/// 8 KB a sample, a cache miss each, where a block's rows stay in the cache.
void TransposeHeights(const NxU32* words, NxU32 rows, NxU32 columns, short* heights)
{
    constexpr NxU32 kBlock = 64;
    for (NxU32 r0 = 0; r0 < rows; r0 += kBlock)
    {
        const NxU32 r1 = std::min(rows, r0 + kBlock);
        for (NxU32 c0 = 0; c0 < columns; c0 += kBlock)
        {
            const NxU32 c1 = std::min(columns, c0 + kBlock);
            for (NxU32 c = c0; c < c1; ++c)
                for (NxU32 r = r0; r < r1; ++r)
                    heights[size_t(c) * rows + r] = KitHeightField::HeightOf(words[size_t(r) * columns + c]);
        }
    }
}

NxU32 WordAt(const void* samples, NxU32 stride, NxU32 index)
{
    NxU32 word;
    std::memcpy(&word, static_cast<const unsigned char*>(samples) + size_t(index) * stride, sizeof word);
    return word;
}
} // namespace

bool NxHeightFieldDesc::isValid() const
{
    return nbRows >= 2 && nbColumns >= 2 && format == NX_HF_S16_TM && samples != nullptr && sampleStride >= 4 &&
           nbRows <= 0x8000 && nbColumns <= 0x8000 && NxIsFinite(thickness) && NxIsFinite(verticalExtent) &&
           NxIsFinite(convexEdgeThreshold);
}

void NxHeightFieldShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    shapeFlags = 0x120008;
    heightField = nullptr;
    heightScale = 1.0f;
    rowScale = 1.0f;
    columnScale = 1.0f;
    materialIndexHighBits = 0;
    holeMaterial = 0;
    meshFlags = 0;
}

bool NxHeightFieldShapeDesc::isValid() const
{
    return heightField != nullptr && NxIsFinite(heightScale) && heightScale > kSmallestScale &&
           NxIsFinite(rowScale) && std::fabs(rowScale) > kSmallestScale && NxIsFinite(columnScale) &&
           std::fabs(columnScale) > kSmallestScale && heightField->getFormat() == NX_HF_S16_TM &&
           (materialIndexHighBits & 0x7F) == 0 && holeMaterial <= 0x7F && meshFlags <= 1 && NxShapeDesc::isValid();
}

NxReal KitHeightField::getHeight(NxU32 row, NxU32 column) const
{
    return row < rows && column < columns ? NxReal(HeightOf(samples[size_t(row) * columns + column])) : 0.0f;
}

NxU32 KitHeightField::getSample(NxU32 row, NxU32 column) const
{
    return row < rows && column < columns ? samples[size_t(row) * columns + column] : 0;
}

bool KitHeightField::loadFromDesc(const NxHeightFieldDesc& desc)
{
    if (!desc.isValid())
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxHeightField::loadFromDesc: invalid height field description");
        return false;
    }
    rows = desc.nbRows;
    columns = desc.nbColumns;
    samples.resize(size_t(rows) * columns);
    if (desc.sampleStride == sizeof(NxU32))
        std::memcpy(samples.data(), desc.samples, samples.size() * sizeof(NxU32));
    else
    {
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = WordAt(desc.samples, desc.sampleStride, NxU32(i));
    }
    bulletHeights.resize(samples.size());
    TransposeHeights(samples.data(), rows, columns, bulletHeights.data());
    thickness = desc.thickness;
    verticalExtent = desc.verticalExtent;
    convexEdgeThreshold = desc.convexEdgeThreshold;
    flags = desc.flags;
    // A new size (or a moved buffer) leaves Bullet's shapes reading the old one.
    for (KitShapeCore* shape : std::vector<KitShapeCore*>(shapes))
        shape->actor.ReplaceBulletShape(*shape, shape->MakeBulletShape());
    WakeBodiesOn(shapes);
    return true;
}

bool KitHeightField::replaceSamples(NxU32 firstRow, NxU32 firstColumn, NxU32 rowCount, NxU32 columnCount,
                                    const NxU32* words, NxU32 rowStride)
{
    if (words == nullptr || firstRow > rows || firstColumn > columns || rowCount > rows - firstRow ||
        columnCount > columns - firstColumn || (rowCount > 0 && rowStride < columnCount * 4))
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxHeightField::replaceSamples: the rectangle leaves the field");
        return false;
    }
    for (NxU32 r = 0; r < rowCount; ++r)
    {
        const auto* row = reinterpret_cast<const unsigned char*>(words) + size_t(r) * rowStride;
        for (NxU32 c = 0; c < columnCount; ++c)
        {
            NxU32 word;
            std::memcpy(&word, row + size_t(c) * 4, sizeof word);
            const NxU32 x = firstRow + r, z = firstColumn + c;
            samples[size_t(x) * columns + z] = word;
            bulletHeights[size_t(z) * rows + x] = HeightOf(word);
        }
    }
    WakeBodiesOn(shapes);
    return true;
}

void KitReleaseMesh(KitHeightField* field)
{
    if (field != nullptr && field->DropReference())
        delete field;
}

NxHeightField* KitSDK::createHeightField(const NxHeightFieldDesc& desc)
{
    if (!desc.isValid())
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxPhysicsSDK::createHeightField: invalid height field description");
        return nullptr;
    }
    auto* field = new KitHeightField();
    field->loadFromDesc(desc);
    return field;
}

void KitSDK::releaseHeightField(NxHeightField& heightField)
{
    KitReleaseMesh(static_cast<KitHeightField*>(&heightField));
}

btCollisionShape* KitMakeHeightFieldShape(const KitShapeCore& core)
{
    const KitHeightField& field = *core.heightField;
    auto* terrain = new KitFieldTerrain(static_cast<int>(field.rows), static_cast<int>(field.columns),
                                                  field.bulletHeights.data(), core.heightScale, 0.0f,
                                                  kTopOfRange * core.heightScale, 1, true);
    terrain->setLocalScaling(btVector3(core.rowScale, 1.0f, core.columnScale));
    terrain->setUserPointer(const_cast<KitShapeCore*>(&core));
    auto* placed = new btCompoundShape(false, 1);
    const btVector3 half(0.5f * NxReal(field.rows - 1) * core.rowScale, 0.5f * kTopOfRange * core.heightScale,
                         0.5f * NxReal(field.columns - 1) * core.columnScale);
    placed->addChildShape(btTransform(btMatrix3x3::getIdentity(), half), terrain);
    return placed;
}

void KitDeleteHeightFieldShape(btCollisionShape* shape)
{
    auto* placed = static_cast<btCompoundShape*>(shape);
    if (placed->getNumChildShapes() > 0)
        delete placed->getChildShape(0);
    delete placed;
}

bool KitRayHeightField(const NxVec3& origin, const NxVec3& direction, const KitShapeCore& core, NxReal maxDistance,
                       KitLocalHit& hit)
{
    const KitHeightField& field = *core.heightField;
    // The ray's stretch inside the field's box, then the cells under it.
    const NxReal extent[3] = {NxReal(field.rows - 1) * core.rowScale, kTopOfRange * core.heightScale,
                              NxReal(field.columns - 1) * core.columnScale};
    const NxReal o[3] = {origin.x, origin.y, origin.z};
    const NxReal d[3] = {direction.x, direction.y, direction.z};
    NxReal enter = 0.0f, leave = maxDistance;
    const NxReal lowY = std::min(0.0f, NxReal(-32768) * core.heightScale);
    for (int axis = 0; axis < 3; ++axis)
    {
        NxReal low = std::min(0.0f, extent[axis]), high = std::max(0.0f, extent[axis]);
        if (axis == 1)
            low = lowY;
        if (std::fabs(d[axis]) < 1e-12f)
        {
            if (o[axis] < low || o[axis] > high)
                return false;
            continue;
        }
        NxReal t0 = (low - o[axis]) / d[axis], t1 = (high - o[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    const NxVec3 a = origin + direction * enter, b = origin + direction * leave;
    const auto vertex = [&](int r, int c) {
        return NxVec3(NxReal(r) * core.rowScale, field.getHeight(NxU32(r), NxU32(c)) * core.heightScale,
                      NxReal(c) * core.columnScale);
    };
    const int lastRow = static_cast<int>(field.rows) - 2, lastColumn = static_cast<int>(field.columns) - 2;
    // A hit's (x, z) lies in its cell: walking the cells under the ray in
    // order, the first cell with a hit holds the closest one.
    const auto hitInCell = [&](int r, int c) {
        const NxVec3 p00 = vertex(r, c), p10 = vertex(r + 1, c), p11 = vertex(r + 1, c + 1), p01 = vertex(r, c + 1);
        // Triangle 0 on the x side of the diagonal, 1 on the z side; both wound to face +y.
        const NxVec3 corners[2][3] = {{p00, p11, p10}, {p00, p01, p11}};
        bool found = false;
        for (int t = 0; t < 2; ++t)
        {
            KitLocalHit candidate;
            if (!KitRayTriangle(origin, direction, corners[t][0], corners[t][1], corners[t][2], hit.distance,
                                candidate))
                continue;
            found = true;
            hit = candidate;
            hit.face = NxU32(2 * (r * (lastColumn + 1) + c) + t);
        }
        return found;
    };
    hit.distance = maxDistance;
    // Cell coordinates along the stretch, s from 0 (enter) to 1 (leave).
    const double u0 = double(a.x) / core.rowScale, v0 = double(a.z) / core.columnScale;
    const double du = double(b.x) / core.rowScale - u0, dv = double(b.z) / core.columnScale - v0;
    int r = std::clamp(static_cast<int>(std::floor(u0)), 0, lastRow);
    int c = std::clamp(static_cast<int>(std::floor(v0)), 0, lastColumn);
    const int stepR = du > 0 ? 1 : -1, stepC = dv > 0 ? 1 : -1;
    const double inf = std::numeric_limits<double>::infinity();
    double nextR = du > 0 ? (r + 1 - u0) / du : du < 0 ? (u0 - r) / -du : inf;
    double nextC = dv > 0 ? (c + 1 - v0) / dv : dv < 0 ? (v0 - c) / -dv : inf;
    const double deltaR = du != 0 ? std::fabs(1.0 / du) : inf, deltaC = dv != 0 ? std::fabs(1.0 / dv) : inf;
    bool found = false;
    for (;;)
    {
        if (hitInCell(r, c))
        {
            found = true;
            break;
        }
        if (nextR < nextC)
        {
            if (nextR > 1.0 || r + stepR < 0 || r + stepR > lastRow)
                break;
            r += stepR;
            nextR += deltaR;
        }
        else
        {
            if (nextC > 1.0 || c + stepC < 0 || c + stepC > lastColumn)
                break;
            c += stepC;
            nextC += deltaC;
        }
    }
    return found;
}

NxU16 KitHeightFieldMaterial(const KitShapeCore& core, NxU32 face)
{
    const KitHeightField& field = *core.heightField;
    const NxU32 cell = face / 2;
    const NxU32 row = cell / (field.columns - 1), column = cell % (field.columns - 1);
    const NxU32 word = field.getSample(row, column);
    const NxU32 bits = (face % 2 == 0 ? word >> 16 : word >> 24) & 0x7Fu;
    return static_cast<NxU16>(core.materialHighBits | bits);
}
