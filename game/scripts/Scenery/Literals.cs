namespace Scenery
{
    static class Literals
    {
        /// The strip of this name follows the main camera; others the background camera.
        public const string MainStripName = "Strip";
        public const string MainCameraName = "Main Camera";
        public const string BackgroundCameraName = "Background Camera";
        public const string RecycleRoutine = "Recycle";
    }
}
