#pragma once
// What resolving a render-state value needs of a property sheet: a scalar and
// a vector by property ID, each already falling back as sheets do (built-in
// device values, the sheet, the global sheet, else 0).

#include "Runtime/core/math/Vector4f.h"
#include "Runtime/shaders/properties/ShaderPropertyID.h"

namespace Tintora
{
class PropertyValueSource
{
public:
    virtual float GetValueProp(ShaderPropertyID id) const = 0;
    virtual Vector4f GetVectorProp(ShaderPropertyID id) const = 0;

protected:
    ~PropertyValueSource() = default;
};
} // namespace Tintora
