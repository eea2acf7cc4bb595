#pragma once
// Binding the curves of legacy clips, which name what they animate by
// strings: the legacy component collects the distinct curve names of its
// clips into a curve-ID set, binds the set against its game object once,
// drops what could not be bound, and then writes blended floats through the
// bound curves. One curve can also be bound alone (sampling one clip).

#include "Runtime/core/memory/dynamic_array.h"

#include <cstdint>
#include <string>

class Object;
class Transform;

/// One curve's names. The strings are the clip's; the set does not own them.
struct CurveID
{
    const char* path = "";
    int classID = -1;
    const char* attribute = "";
    Object* script = nullptr;
    uint32_t hash = 0;
    int index = 0;
};

/// ELF(path) ^ 4 ^ ELF(attribute), at least 2; class and script left out.
uint32_t ComputeCurveIDHash(const char* path, const char* attribute);
inline void ComputeCurveIDHash(CurveID& id)
{
    id.hash = ComputeCurveIDHash(id.path, id.attribute);
}

/// An open-addressing set of curve IDs (triangular probing over a power of
/// two of buckets, at least 32), in temporary memory. Each ID keeps the
/// index it was inserted at.
class CurveIDSet
{
public:
    CurveIDSet();
    ~CurveIDSet();
    CurveIDSet(const CurveIDSet&) = delete;
    CurveIDSet& operator=(const CurveIDSet&) = delete;

    /// The index of the equal ID already there, or id added with index = the
    /// number of live IDs before it.
    int Insert(const CurveID& id);
    /// Null when absent.
    const CurveID* Find(const CurveID& id) const;
    bool Erase(const CurveID& id);
    size_t GetSize() const { return m_Size; }
    size_t GetBucketCount() const { return m_BucketCount; }
    /// Halves the buckets while under a fifth are live (not below 32) and
    /// drops the deleted markers.
    void ShrinkIfSparse();

    /// Every live ID, in bucket order; visit may change its index.
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (size_t b = 0; b < m_BucketCount; ++b)
        {
            if (m_Buckets[b].hash >= 2)
                visit(m_Buckets[b]);
        }
    }

private:
    size_t Probe(const CurveID& id, bool& found) const;
    void Resize(size_t buckets);

    CurveID* m_Buckets = nullptr;
    size_t m_BucketCount = 0;
    size_t m_Size = 0;
    size_t m_Deleted = 0;
};

/// Bind types of a legacy bound curve.
enum LegacyBindType
{
    kLegacyUnbound = 0,
    kLegacyPosition = 1,
    kLegacyRotation = 2,
    kLegacyScale = 3,
    kLegacyFloat = 5,
    kLegacyBool = 6,
    /// 7 + 16 x channel.
    kLegacyBlendShape = 7,
    kLegacyGameObjectActive = 8,
    kLegacyMaterialReference = 9,
    kLegacySpriteReference = 10,
    /// Low 4 bits; the rest: component << 28 | property ID << 4.
    kLegacyMaterialFloat = 11,
    kLegacyMaterialColor = 12,
    kLegacyMaterialScaleOffset = 13,
};

/// A curve bound to one target. For a script field the value pointer is
/// the field's offset in the behaviour's managed instance (see
/// GenericCurveBinding.h); for material curves it is the material index.
struct BoundCurve
{
    int targetInstanceID = 0;
    void* targetPtr = nullptr;
    uint32_t bindType = kLegacyUnbound;
    uint32_t activeMask = 0;
    Object* targetObject = nullptr;
};

/// Binds one attribute of one object; false with both outputs 0.
bool BindLegacyCurveAttribute(int classID, Object& target, const std::string& attribute, void*& valuePtr,
                              uint32_t& bindType);
/// Finds the curve's target below root and binds it.
bool BindLegacyCurve(const CurveID& id, Transform& root, BoundCurve& bound);

/// The transforms below root that curves animate, children of animated
/// transforms left out, and the changes the curves make (1 position, 2
/// rotation, 8 scale).
struct LegacyAffectedTransforms
{
    dynamic_array<Transform*> roots{kMemAnimation};
    int changedMask = 0;
};
/// Binds every ID of the set into bound at the ID's index.
void BindLegacyCurveSet(CurveIDSet& set, Transform& root, dynamic_array<BoundCurve>& bound,
                        LegacyAffectedTransforms& affected);
/// Keeps the bound records, renumbered in order; IDs of dropped records
/// leave the set.
void CompactLegacyBindings(CurveIDSet& set, dynamic_array<BoundCurve>& bound);

/// True when written.
bool SetLegacyBoundCurveFloat(const BoundCurve& bound, float value);
/// The address of a float or byte field now (scripts: from the instance).
void* GetLegacyBoundFieldAddress(const BoundCurve& bound);
/// Bind types 5 and 6: the target hears that animation wrote it.
void NotifyLegacyBoundCurveTarget(const BoundCurve& bound);

/// Frees the per-class type trees; the module's cleanup calls it.
void CleanupLegacyCurveBinding();
