namespace RestKit
{
    /// The outcome of one request: the error on failure, else the result
    /// (decoded JSON or the response text).
    public delegate void RestCompletionHandler(string error, object result);
}
