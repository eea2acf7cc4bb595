#pragma once

/// Depth formats of depth surfaces, and so of a render texture's depth buffer.
enum DepthBufferFormat
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2,
};
