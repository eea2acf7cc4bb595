#pragma once
// One light's shadow map for one camera: its size and format from the
// viewport, the light's screen share and the free video memory, the casters
// gathered and culled for the light, and their drawing from the light's
// view (one spot view, six cube faces for a point light, one tile per
// cascade for a directional light). The map is a temporary render texture
// the caller hands back to the pool. Main thread.

#include "Runtime/camera/shadows/ShadowCullData.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/Matrix4x4f.h"

#include <cstdint>

class RenderTexture;
struct GraphicsCaps;
struct VisibleLight;

/// Why a light got no map although it had receivers; each is reported once.
enum ShadowMapFailure
{
    kShadowMapNoCubeTargets,
    kShadowMapOverBudget,
    kShadowMapNotCreated,
    kShadowMapFailureCount,
};

/// The cascades a light is drawn with: the quality level's for a
/// directional light seen in perspective on a device that has cascades
/// (GraphicsCaps::hasShadowCascades: not the OpenGL ES renderers), else one.
int ShadowCascadeCountFor(int lightType, bool orthographicCamera, bool deviceHasCascades, int qualityCascades);
/// The square map size before the memory budget, for a viewport of
/// viewportWidth x viewportHeight pixels and a light covering rectWidth x
/// rectHeight of it, made coarser by shift.
int CalculateShadowMapSize(int lightType, float viewportWidth, float viewportHeight, float rectWidth, float rectHeight,
                           int shift, const GraphicsCaps& caps);
/// 0 (distance in colour) for point lights, 3 with native shadow maps, else 1.
int ChooseShadowMapFormat(int lightType, const GraphicsCaps& caps);
/// Halves width and height until the map takes less than 30% of the free
/// video memory; false when it would have to go below 10 texels.
bool FitShadowMapToBudget(int& width, int& height, int format, bool cube, float videoMemoryMB, int64_t bytesInUse);
/// How often each failure was reported (tests).
int GetShadowMapFailureReports(ShadowMapFailure failure);

/// The light's map over the receivers' box, with up to four world-to-map
/// matrices (cascades after the count zeroed); null when nothing is drawn.
RenderTexture* RenderShadowMaps(ShadowCullData& cullData, const VisibleLight& light, const MinMaxAABB& receiverBounds,
                                Matrix4x4f outMatrices[kMaxShadowCascades]);
