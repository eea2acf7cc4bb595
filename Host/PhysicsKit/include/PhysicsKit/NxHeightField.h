#pragma once
// Height fields: a grid of 16-bit samples with two 7-bit material indices
// and a tessellation flag each, rows along x and columns along z, and the
// shape that stands on one. A field is shared: each shape on it holds a
// reference, and a released field goes away with its last shape.

#include "PhysicsKit/NxShapes.h"

enum NxHeightFieldFormat : NxU32
{
    /// Bits 0-15 the signed height, 16-22 material index 0, bit 23 the
    /// tessellation flag, 24-30 material index 1.
    NX_HF_S16_TM = 1,
};

class NxHeightFieldDesc
{
public:
    virtual ~NxHeightFieldDesc() = default;
    virtual void setToDefault() { *this = NxHeightFieldDesc(); }
    /// At least 2 x 2 samples, format 1, samples present with a stride of at
    /// least 4 bytes, a finite thickness, vertical extent and edge threshold.
    virtual bool isValid() const;

    NxU32 nbRows = 0;
    NxU32 nbColumns = 0;
    NxHeightFieldFormat format = NX_HF_S16_TM;
    NxU32 sampleStride = 4;
    /// nbRows x nbColumns sample words, row after row; read, not kept.
    const void* samples = nullptr;
    NxReal verticalExtent = 0.0f;
    NxReal thickness = 0.0f;
    NxReal convexEdgeThreshold = 0.0f;
    NxU32 flags = 0;
};

class NxHeightField
{
public:
    virtual NxU32 getNbRows() const = 0;
    virtual NxU32 getNbColumns() const = 0;
    virtual NxHeightFieldFormat getFormat() const = 0;
    /// The sample's height; 0 outside the field.
    virtual NxReal getHeight(NxU32 row, NxU32 column) const = 0;
    /// The sample word as the description gave it; 0 outside the field.
    virtual NxU32 getSample(NxU32 row, NxU32 column) const = 0;
    /// Takes a new size and samples; false (the field unchanged) for an invalid description.
    virtual bool loadFromDesc(const NxHeightFieldDesc& desc) = 0;
    /// Replaces rows firstRow.. and columns firstColumn.. with the words,
    /// rowStride bytes from one row to the next; false (nothing changed)
    /// when the rectangle leaves the field.
    virtual bool replaceSamples(NxU32 firstRow, NxU32 firstColumn, NxU32 rows, NxU32 columns, const NxU32* samples,
                                NxU32 rowStride) = 0;
    /// Shapes plus the owner's own reference.
    virtual NxU32 getReferenceCount() const = 0;

protected:
    virtual ~NxHeightField() = default;
};

class NxHeightFieldShapeDesc : public NxShapeDesc
{
public:
    NxHeightFieldShapeDesc() : NxShapeDesc(NX_SHAPE_HEIGHTFIELD) { setToDefault(); }
    /// Shape flags 0x120008, scales 1, no field, materials and mesh flags 0.
    void setToDefault() override;
    /// A field of format 1; height scale and |row|, |column| scale above
    /// 1.1920929e-7; high material bits with their low seven bits clear; a
    /// hole material of seven bits; mesh flags at most 1.
    bool isValid() const override;

    NxHeightField* heightField = nullptr;
    NxReal heightScale = 1.0f;
    NxReal rowScale = 1.0f;
    NxReal columnScale = 1.0f;
    NxU16 materialIndexHighBits = 0;
    /// Kept and given back; the kit makes no holes.
    NxU16 holeMaterial = 0;
    NxU32 meshFlags = 0;
};

class NxHeightFieldShape : public NxShape
{
public:
    virtual NxHeightField& getHeightField() const = 0;
    virtual NxReal getHeightScale() const = 0;
    virtual NxReal getRowScale() const = 0;
    virtual NxReal getColumnScale() const = 0;
    virtual void saveToDesc(NxHeightFieldShapeDesc& desc) const = 0;
};
