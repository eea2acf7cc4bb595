/*
 * Two scope guards copy matrices into members when built and write them back in their destructors,
 * so nested guards unwind in reverse order. The frustum planes are not saved but refreshed from
 * the device, hence that call comes last.
 */
#include "Runtime/camera/setup/DeviceMatrixState.h"

#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/gfxdevice/GfxDevice.h"

DeviceMatrixState::DeviceMatrixState(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

DeviceMatrixState::~DeviceMatrixState()
{
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    m_Device.SetProjectionMatrix(m_Projection);
    UpdateDeviceFrustumPlanes(m_Device);
}

ViewProjectionState::ViewProjectionState(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

ViewProjectionState::~ViewProjectionState()
{
    m_Device.SetViewMatrix(m_View);
    m_Device.SetProjectionMatrix(m_Projection);
    UpdateDeviceFrustumPlanes(m_Device);
}
