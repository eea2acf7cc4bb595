namespace VeltoEngine
{
    /// What a slider keeps between events: where a thumb drag started.
    internal class SliderState
    {
        public float dragStartPos;
        public float dragStartValue;
        public bool isDragging;
    }
}
