// The engine module's small types outside the player: the decoration
// attributes' defaults, the four engine exceptions' result code and shared
// message, the byte formatter on short, exact and long input, the member
// lookup (found and missing) and the constant answers. Prints each failed
// check and exits 1 when any failed.
//
//     mono EngineTypesCheck.exe   (beside VeltoEngine.dll)
using System;
using System.Reflection;
using VeltoEngine;

static class EngineTypesCheck
{
    static int s_Failures;

    static void Expect(bool condition, string what)
    {
        if (condition)
            return;
        Console.WriteLine("FAILED: " + what);
        ++s_Failures;
    }

    static void ExpectException(Func<Exception> make, string name)
    {
        Exception plain = make();
        Expect(plain.HResult == unchecked((int)0x80004003), name + " has the result code 0x80004003");
        Expect(plain.Message == new VeltoException().Message, name + " has the shared default message");
    }

    static int Main()
    {
        Expect(new DecoratorAttribute6().count == 3, "DecoratorAttribute6() reads 3");
        Expect(new DecoratorAttribute6(9).count == 9, "DecoratorAttribute6(9) reads 9");
        DecoratorAttribute7 pair = new DecoratorAttribute7();
        Expect(pair.minCount == 3 && pair.maxCount == 3, "DecoratorAttribute7() reads 3 and 3");
        DecoratorAttribute1 two = new DecoratorAttribute1("a", 2);
        Expect((string)two.first == "a" && (int)two.second == 2, "DecoratorAttribute1 keeps both references");
        Expect(new DecoratorAttribute5(1.5f, 2.5f).max == 2.5f, "DecoratorAttribute5 keeps both numbers");
        DecoratorAttribute ordered = new DecoratorAttribute3(4f);
        ordered.sortOrder = 7;
        Expect(ordered.sortOrder == 7, "sortOrder reads what was written");

        ExpectException(() => new VeltoException(), "VeltoException");
        ExpectException(() => new EngineCallException(), "EngineCallException");
        ExpectException(() => new EngineDataException(), "EngineDataException");
        ExpectException(() => new EngineStateException(), "EngineStateException");
        Exception inner = new InvalidOperationException("inner");
        Exception wrapped = new EngineStateException("outer", inner);
        Expect(wrapped.InnerException == inner && wrapped.Message == "outer" &&
                   wrapped.HResult == unchecked((int)0x80004003),
               "the message and inner exception constructor keeps both and the result code");

        Expect(EngineHelpers.FormatEightBytes(null) == "", "no bytes format as the empty string");
        Expect(EngineHelpers.FormatEightBytes(new byte[7]) == "", "seven bytes format as the empty string");
        Expect(EngineHelpers.FormatEightBytes(new byte[] {1, 2, 3, 4, 0xab, 0xcd, 0xef, 0x10}) == "01020304-abcd-ef10",
               "eight bytes format as hexadecimal pairs");
        Expect(EngineHelpers.FormatEightBytes(new byte[] {1, 2, 3, 4, 5, 6, 7, 8, 9}) == "01020304-0506-0708",
               "a ninth byte is left out");

        MemberInfo found = EngineHelpers.FindFixedTypeMember("hotControl");
        Expect(found != null && found.Name == "hotControl", "a public member of the fixed type is found");
        bool raised = false;
        try
        {
            EngineHelpers.FindFixedTypeMember("noSuchMember");
        }
        catch (InvalidOperationException error)
        {
            raised = error.Message.EndsWith("noSuchMember");
        }
        Expect(raised, "a missing member raises with its name at the end");
        Expect(EngineHelpers.LoadTypeFromAssembly("VeltoEngine.NoSuchType", "VeltoEngine") == null,
               "an unknown type name gives null");

        Expect(!EngineHelpers.ConstantQuery1(null) && !EngineHelpers.ConstantQuery2(1, 2) &&
                   !EngineHelpers.ConstantQuery3(1, 2, 3),
               "the first three constant queries answer false");
        Expect(EngineHelpers.ConstantQuery4(null) && EngineHelpers.ConstantQuery5(1, 2),
               "the last two constant queries answer true");
        return s_Failures == 0 ? 0 : 1;
    }
}
