using System.IO;

namespace Sinew
{
    /// Reads JSON text into maps (Dictionary of string to object, in text
    /// order), lists, strings, floats, booleans and nulls; writes the same
    /// kinds back compactly.
    public static class Json
    {
        public static object Deserialize(TextReader reader)
        {
            if (reader == null) return null;
            return JsonParser.Parse(reader);
        }

        public static string Serialize(object value)
        {
            return JsonSerializer.Serialize(value);
        }
    }
}
