namespace RestKit
{
    /// The JSON codec's log texts.
    static class JsonTexts
    {
        public const string DecodeFailure = "The JSON text does not decode: failure at index {0} of {1} characters";
        public const string EncodeFailure = "A value of type {0} does not encode as JSON";
        public const string PlainWriteError = "Writing a value of type {0} as JSON failed: {1}";
        public const string MissingRoot = "The JSON object has no member named ";
        public const string RootOnNonObject = "The root key {0} needs a JSON object, not a value of type {1}";
        public const string MapperNoDictionary = "The root key ";
        public const string MapperNoDictionaryEnd = " needs a JSON object, not ";
        public const string MapperMissingKeyEnd = " is not a member of the JSON object";
        public const string MapperNotList = "A list type needs a JSON array, not ";
        public const string MapperNullItem = "The JSON array holds a null item; the list ends before it";
    }
}
