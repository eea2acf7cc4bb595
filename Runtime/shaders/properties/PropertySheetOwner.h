#pragma once
// Whom a property sheet belongs to (a material), told when a texture it
// holds changes under it, so that cached draw state is rebuilt.

namespace Tintora
{
class PropertySheetOwner
{
public:
    virtual void OnPropertySheetChanged() = 0;

protected:
    ~PropertySheetOwner() = default;
};
} // namespace Tintora
