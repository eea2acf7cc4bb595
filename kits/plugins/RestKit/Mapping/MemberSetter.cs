namespace RestKit
{
    public delegate void MemberSetter(object target, object value);
}
