namespace VeltoEngine
{
    /// Who runs a remote call: the low two bits choose the receivers, the
    /// bit of 4 keeps the call for players that join later.
    public enum RPCMode
    {
        Server = 0,
        Others = 1,
        All = 2,
        OthersBuffered = 5,
        AllBuffered = 6
    }
}
