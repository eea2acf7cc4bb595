#pragma once
// A camera's image filters: components that take the camera's picture as a
// source texture and write a destination texture. The opaque list runs right
// after the opaque geometry, the regular list at the end of the camera; each
// filter reads the previous one's output, the last writes the real target.
// The camera renders into texture A (with depth); texture B (no depth) holds
// the opaque stage's output. Filters reach the chain through an invoker the
// scripting side (or native code) supplies. Main thread.

#include <vector>

class Object;
class RenderTexture;

/// Calls one filter object's image method with (source, destination).
class ImageFilterInvoker
{
public:
    virtual ~ImageFilterInvoker() = default;
    /// destination null: the screen.
    virtual void RenderImage(Object& filter, RenderTexture* source, RenderTexture* destination) = 0;
};

struct ImageFilter
{
    /// A component on the camera's game object; not owned.
    Object* filterObj = nullptr;
    ImageFilterInvoker* invoker = nullptr;
    bool transformsToLDR = false;
    bool opaque = false;
};

class ImageFilters
{
public:
    ImageFilters() = default;
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    /// Into its list after every filter that comes no later among its game object's components.
    void AddImageFilter(const ImageFilter& filter);
    /// Every record of that object and invoker, from both lists.
    void RemoveImageFilter(Object* filter, ImageFilterInvoker* invoker);

    /// Takes textures A and B for a camera render (force: also with no filters).
    void PrepareImageFilters(bool force, bool hdr, int antiAliasing);
    /// What the camera should draw into for a stage (1: the opaque stage).
    RenderTexture* GetCameraTargetTexture(bool opaqueStage, int stage) const;
    RenderTexture* GetOpaqueTexture() const { return m_TextureA; }
    RenderTexture* GetFinalTexture() const { return m_FinalTexture; }
    /// Runs the opaque list (stage 1) or the regular one (stage 0) into destination.
    void RenderImageFilters(RenderTexture* destination, bool opaqueStage, int stage, bool grabbed, bool hdr);
    /// Hands back textures A and B when the end-of-render stage, which
    /// normally does, never ran (the camera was disabled while it rendered).
    void ReleaseChainTextures();

    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const std::vector<ImageFilter>& GetFilters() const { return m_Filters; }
    bool IsEmpty() const { return m_OpaqueFilters.empty() && m_Filters.empty(); }

    RenderTexture* GetTextureA() const { return m_TextureA; }
    RenderTexture* GetTextureB() const { return m_TextureB; }

private:
    std::vector<ImageFilter> m_OpaqueFilters;
    std::vector<ImageFilter> m_Filters;
    RenderTexture* m_TextureA = nullptr;
    RenderTexture* m_TextureB = nullptr;
    RenderTexture* m_FinalTexture = nullptr;
};

/// A temporary of the current camera's size (halved on request) for a filter chain.
RenderTexture* GetImageFilterTexture(bool depth, bool hdr, bool linear, int antiAliasing, bool halfWidth = false,
                                     bool halfHeight = false);
void ReleaseImageFilterTexture(RenderTexture* texture);

/// While a filter runs: the chain's source and final destination.
bool IsInsideImageFilter();
RenderTexture* GetImageFilterChainSource();
RenderTexture* GetImageFilterChainDestination();
