public delegate void AuthenticatedHandler(string text);
