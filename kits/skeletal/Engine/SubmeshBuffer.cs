/// The triangles of one submesh index, kept across frames.
public class SubmeshBuffer
{
    public int[] triangles = new int[0];
    public int triangleCount;
    public int firstVertex = -1;
}
