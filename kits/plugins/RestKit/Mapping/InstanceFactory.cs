namespace RestKit
{
    public delegate object InstanceFactory();
}
