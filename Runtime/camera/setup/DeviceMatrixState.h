#pragma once
// Saves the device's matrices on construction and puts them back on
// destruction, for code that draws with matrices of its own in between (the
// GUI, blits, halos, the pre-pass loop). Main thread.

#include "Runtime/core/math/Matrix4x4f.h"

class GfxDevice;

class DeviceMatrixState
{
public:
    explicit DeviceMatrixState(GfxDevice& device);
    /// View, world, projection, then the frustum planes.
    ~DeviceMatrixState();
    DeviceMatrixState(const DeviceMatrixState&) = delete;
    DeviceMatrixState& operator=(const DeviceMatrixState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

/// The same for the view and projection alone.
class ViewProjectionState
{
public:
    explicit ViewProjectionState(GfxDevice& device);
    ~ViewProjectionState();
    ViewProjectionState(const ViewProjectionState&) = delete;
    ViewProjectionState& operator=(const ViewProjectionState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
