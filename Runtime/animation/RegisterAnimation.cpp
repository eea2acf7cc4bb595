// The animation module's entry points. The runtime under sarvel/ needs no
// registration of its own: it is a library of free functions over blobs.
void InitializeAnimation()
{
}

void CleanupAnimation()
{
}
