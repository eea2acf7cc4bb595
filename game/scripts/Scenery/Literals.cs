namespace Scenery
{
    static class Literals
    {
        /// The strip of this name follows the main camera; others the background camera.
        public const string MainStripName = "Strip";
        public const string MainCameraName = "Main Camera";
        public const string BackgroundCameraName = "Background Camera";
        public const string RecycleRoutine = "Recycle";
        public const string CameraLog = "ParallaxScroller: the camera at ({0:F3}, {1:F3}) at frame {2}";
        public const string PlacedLog = "SceneryRecycler: {0} to ({1:F2}, {2:F2}) at frame {3}, the camera at ({4:F3}, {5:F3})";
    }
}
