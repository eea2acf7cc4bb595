using System;
using System.Collections.Generic;
using System.Reflection;
using System.Reflection.Emit;

namespace ScriptLayouts
{
    // One instruction of a method body: its opcode and its 32-bit token or
    // operand (0 when it has none of that width).
    struct IlInstruction
    {
        public OpCode Code;
        public int Token;
    }

    // Decodes a method body's bytes into instructions by the runtime's
    // opcode table.
    static class IlInstructions
    {
        static readonly Dictionary<short, OpCode> Codes = new Dictionary<short, OpCode>();

        static IlInstructions()
        {
            foreach (FieldInfo field in typeof(OpCodes).GetFields(BindingFlags.Public | BindingFlags.Static))
            {
                var code = (OpCode)field.GetValue(null);
                Codes[code.Value] = code;
            }
        }

        public static List<IlInstruction> Decode(byte[] il)
        {
            var found = new List<IlInstruction>();
            int at = 0;
            while (at < il.Length)
            {
                short value = il[at++];
                if (value == 0xFE)
                {
                    if (at >= il.Length)
                        break;
                    value = (short)(0xFE00 | il[at++]);
                }
                OpCode code;
                if (!Codes.TryGetValue(value, out code))
                    throw new InvalidOperationException(string.Format("unknown opcode 0x{0:x} at byte {1}", value, at));
                var instruction = new IlInstruction { Code = code };
                int size = OperandSize(code.OperandType, il, at);
                if (size == 4 && at + 4 <= il.Length)
                    instruction.Token = BitConverter.ToInt32(il, at);
                at += size;
                found.Add(instruction);
            }
            return found;
        }

        static int OperandSize(OperandType type, byte[] il, int at)
        {
            switch (type)
            {
                case OperandType.InlineNone:
                    return 0;
                case OperandType.ShortInlineBrTarget:
                case OperandType.ShortInlineI:
                case OperandType.ShortInlineVar:
                    return 1;
                case OperandType.InlineVar:
                    return 2;
                case OperandType.InlineI8:
                case OperandType.InlineR:
                    return 8;
                case OperandType.InlineSwitch:
                    return 4 + 4 * BitConverter.ToInt32(il, at);
                default:
                    return 4;
            }
        }
    }
}
