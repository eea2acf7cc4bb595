namespace VeltoEngine
{
    /// Which drives turn a configurable joint: the X and YZ drives, or the slerp drive.
    public enum RotationDriveMode
    {
        AxisDrives = 0,
        Slerp = 1,
    }
}
