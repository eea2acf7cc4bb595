/// A component built from the path on its game object.
public interface Ridge2D_IPathDependent
{
    void RebuildFromPath(bool fullBuild);
}
