public delegate void SkeletonAnimationCallback(SkeletonAnimation animation);
