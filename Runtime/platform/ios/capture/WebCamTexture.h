#pragma once
// The camera texture: a capture controller made on the first Play for the
// named camera, whose frames reach the texture in the loop's step. A
// readable texture keeps each frame in its buffer for the pixel reads; a
// non-readable one shows the camera's own GL texture. The first frame only
// sizes the texture (it shows the buffer's fill); the next ones show the
// camera. Main thread.

#include "Runtime/platform/ios/capture/BaseWebCamTexture.h"

class MyAVController;

class WebCamTexture : public BaseWebCamTexture
{
    REGISTER_DERIVED_CLASS(WebCamTexture, BaseWebCamTexture)

    WebCamTexture(MemoryLabel label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    void Update() override;
    bool Play() override;
    bool Pause() override;
    bool Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    TextureFormat GetBufferTextureFormat() const override { return TextureFormat::BGRA32; }
    bool CanSetReadable(bool readable) const override;
    bool IsCreated() const override { return m_IsCreated; }

    /// The controller while a capture exists (tests).
    MyAVController* GetController() const { return m_Controller != nullptr ? *m_Controller : nullptr; }

private:
    void CreateCapture();

    bool m_IsCreated = false;
    /// The holder of the retained controller; null while no capture exists.
    MyAVController** m_Controller = nullptr;
};

void RegisterClass_WebCamTexture();
