namespace VeltoEngine
{
    /// The kind of a compute buffer; Append and Counter keep a counter that
    /// ComputeBuffer.CopyCount copies.
    public enum ComputeBufferType
    {
        Default = 0,
        Raw = 1,
        Append = 2,
        Counter = 4,
        DrawIndirect = 256,
    }
}
