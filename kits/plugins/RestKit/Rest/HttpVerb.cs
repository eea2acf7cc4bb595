namespace RestKit
{
    /// How a request is sent; any other non-zero value goes like Post.
    public enum HttpVerb
    {
        Get = 0,
        Post = 1,
        Put = 2,
    }
}
