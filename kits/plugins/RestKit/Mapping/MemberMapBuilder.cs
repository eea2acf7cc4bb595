using System;

namespace RestKit
{
    public delegate void MemberMapBuilder(Type type, SafeDictionary<string, MemberMap> maps);
}
