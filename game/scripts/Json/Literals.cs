namespace Json
{
    /// The fixed texts of the JSON tree and its converters.
    static class Literals
    {
        // Written in quotes, so a printed tree stays valid JSON; the parser
        // reads them back as numbers before it looks for strings.
        public const string PositiveInfinity = "\"Infinity\"";
        public const string NegativeInfinity = "\"-Infinity\"";
        public const string NotANumber = "\"NaN\"";

        public const string True = "true";
        public const string False = "false";
        public const string Null = "null";

        /// The pretty printer's indentation unit; one of the parser's whitespace characters.
        public const string Indent = "\t";
        public const char LineBreak = '\n';

        public const string StrictRefused = "JSONObject: strict parsing wants an object or an array";
        public const string NumberRefused = "JSONObject: not a number, read as null: ";
        public const string TooDeepToParse = "JSONObject: text nested deeper than 100 levels, read as null";
        public const string BrokenString = "JSONObject: a string whose quotes do not close it, read as null";
        public const string TooDeepToPrint = "JSONObject: tree deeper than 100 levels, printed as null";
        public const string ArrayMergeRefused = "JSONObject: cannot merge an array into a shorter one";
        public const string DictionaryFieldBefore = "JSONObject: field \"";
        public const string DictionaryFieldAfter = "\" is not a string, number or bool; left out of the dictionary";
        public const string DictionaryNotObject = "JSONObject: only an object converts to a dictionary";
        public const string WebFormQuote = "\"";

        public const string AlreadyConverted = "JSONTemplates: this object was converted before; giving null";
        public const string MemberLeftOutBefore = "JSONTemplates: member ";
        public const string MemberLeftOutOf = " of ";
        public const string MemberLeftOutType = " is left out: no JSON form for ";
        public const string ConverterPrefix = "From";
        public const string UnknownWrapMode = "JSONTemplates: no wrap mode of this name, the default is taken: ";
    }
}
