using System;

namespace RestKit
{
    /// Marks a field for FieldMappingExtensions: its JSON key and, for a
    /// nested object, its type, or for a list, the element type.
    [AttributeUsage(AttributeTargets.Field, AllowMultiple = true)]
    public class MappedFieldAttribute : Attribute
    {
        public string key;
        public Type type;
        public bool isList;

        public MappedFieldAttribute(string key)
        {
            this.key = key;
        }

        public MappedFieldAttribute(string key, Type type)
        {
            this.key = key;
            this.type = type;
        }

        public MappedFieldAttribute(string key, Type type, bool isList)
        {
            this.key = key;
            this.type = type;
            this.isList = isList;
        }
    }
}
