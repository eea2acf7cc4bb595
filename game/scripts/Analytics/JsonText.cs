namespace Analytics
{
    /// A small JSON reader and writer over plain values: maps, lists, texts,
    /// numbers, booleans and null. The pending hit store keeps its hits with
    /// it. Numbers read and write in the invariant culture. Bad input reads
    /// as null, never as an exception: text that stops where a token is due,
    /// a short or non-hex \u escape, nesting past 100 levels.
    public static partial class JsonText
    {
        public enum Token
        {
            None = 0,
            ObjectOpen = 1,
            ObjectClose = 2,
            ArrayOpen = 3,
            ArrayClose = 4,
            Colon = 5,
            Comma = 6,
            String = 7,
            Number = 8,
            True = 9,
            False = 10,
            Null = 11,
        }

        public const int MaxNesting = 100;

        public static object Deserialize(string json)
        {
            if (json == null)
                return null;
            using (Parser parser = new Parser(json))
                return parser.Parse();
        }

        public static string Serialize(object value)
        {
            Serializer serializer = new Serializer();
            serializer.SerializeValue(value);
            return serializer.ToString();
        }
    }
}
