public delegate void SkeletonRendererCallback(SkeletonRenderer renderer);
