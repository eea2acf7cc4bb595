namespace RestKit
{
    public delegate object MemberGetter(object target);
}
