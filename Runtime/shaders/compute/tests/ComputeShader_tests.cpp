// Compute shaders: the run-time tables made from the kernels and constant
// buffers, parameter values, texture and buffer bindings, dispatch with and
// without compute support, the tables' bounds, the serialized layout; and
// the compute buffers' byte counts.

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/shaders/compute/ComputeBuffer.h"
#include "Runtime/shaders/compute/ComputeShader.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/tests/TextureTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds one name-and-bind-point entry. Init turns the text into the shared property name, so
// entries made from equal text match each other and an ID from Tintora::GetPropertyID.
ComputeShaderResource Resource(const char* name, int bindPoint)
{
    ComputeShaderResource resource;
    resource.name.Init(name);
    resource.bindPoint = bindPoint;
    return resource;
}

ComputeShaderParam Param(const char* name, int offset)
{
    ComputeShaderParam param;
    param.name.Init(name);
    param.offset = offset;
    return param;
}

// Makes shaders from hand-filled kernels and constant buffers rather than from a file, so each
// test knows every offset and bind point it checks.
class ComputeShaderTest : public texturetest::TextureTest
{
protected:
    /// Two constant buffers ("Globals" 16 bytes, "Extra" 32) sharing the
    /// parameter "_Scale"; kernel "Main" binds both, "Side" only "Extra",
    /// and "_Target" is both a texture and an output of "Main".
    ComputeShader* MakeShader()
    {
        ComputeShader* shader = Make<ComputeShader>();
        ComputeShaderCB globals;
        globals.name.Init("Globals");
        globals.byteSize = 16;
        globals.params = {Param("_Scale", 0), Param("_Tint", 4)};
        ComputeShaderCB extra;
        extra.name.Init("Extra");
        extra.byteSize = 32;
        // Offset 28 is the last place in 32 bytes where a 4-byte value fits (28 + 4 = 32). Offset
        // 30 leaves room for only 2 bytes, which the value tests rely on.
        extra.params = {Param("_Scale", 28), Param("_Far", 30)};
        shader->GetConstantBuffers() = {globals, extra};

        ComputeShaderKernel main;
        main.name.Init("Main");
        // "Missing" names no constant buffer of the shader; it is here to show that such an entry
        // is dropped when the tables are built.
        main.cbs = {Resource("Globals", 0), Resource("Extra", 1), Resource("Missing", 5)};
        main.textures = {Resource("_Source", 2), Resource("_Target", 3)};
        main.builtinSamplers = {ComputeShaderBuiltinSampler{7, 4}};
        main.inBuffers = {Resource("_Input", 1)};
        main.outBuffers = {Resource("_Target", 0)};
        ComputeShaderKernel side;
        side.name.Init("Side");
        side.cbs = {Resource("Extra", 0)};
        shader->GetKernels() = {main, side};
        // The tables are made here from the kernels and buffers, so both lists have to be filled
        // before this call.
        shader->AwakeAfterLoad(kDidLoadFromDisk);
        return shader;
    }
    static float FloatAt(const ComputeShader& shader, int offset)
    {
        // memcpy reads the float out of the raw block without asking for alignment or casting the
        // pointer.
        float value;
        std::memcpy(&value, shader.GetConstantBufferData() + offset, sizeof(value));
        return value;
    }
};

TEST_F(ComputeShaderTest, TheRunTimeTablesFollowTheKernelsAndBuffers)
{
    ComputeShader* shader = MakeShader();
    ASSERT_EQ(shader->GetKernelCount(), 2);
    EXPECT_EQ(shader->FindKernel(Tintora::GetPropertyID("Side")), 1);
    EXPECT_EQ(shader->FindKernel(Tintora::GetPropertyID("Nowhere")), -1);
    // The buffers lie one after the other in a single block: "Globals" takes bytes 0 to 15 and
    // "Extra" bytes 16 to 47, 48 in all.
    EXPECT_EQ(shader->GetTotalConstantBufferSize(), 48);
    EXPECT_EQ(shader->GetConstantBufferOffset(1), 16);
    for (int i = 0; i < 48; ++i)
        ASSERT_EQ(shader->GetConstantBufferData()[i], 0) << i;
    const ComputeKernelBindings& main = shader->GetKernelBindings(0);
    EXPECT_EQ(main.program, nullptr) << "the devices make no compute programs";
    // This table is indexed by the shader's constant buffers, not by the kernel's own list, and
    // each entry holds the bind point or -1.
    EXPECT_EQ(main.constantBufferBindPoints[0], 0);
    EXPECT_EQ(main.constantBufferBindPoints[1], 1);
    EXPECT_EQ(main.constantBufferBindPoints[2], -1) << "a buffer the shader lacks is ignored";
    EXPECT_EQ(main.textureBindPoints[1], 3);
    // The sampler pair {7, 4} is packed into one word, the first number in the upper 16 bits and
    // the second in the lower: 7 * 65536 + 4 = 458756.
    EXPECT_EQ(main.samplerWords[0], 4 | (7 << 16));
    EXPECT_EQ(main.inputBindPoints[0], 1);
    // "Side" lists "Extra" first, yet its bind point 0 lands in entry 1, because "Extra" is the
    // shader's second buffer; entry 0, "Globals", stays unbound.
    EXPECT_EQ(shader->GetKernelBindings(1).constantBufferBindPoints[0], -1);
    EXPECT_EQ(shader->GetKernelBindings(1).constantBufferBindPoints[1], 0);
}

TEST_F(ComputeShaderTest, ValuesGoToEveryBufferOfTheNameAsFarAsTheyFit)
{
    // Bit i of the dirty mask stands for constant buffer i. With 8 bytes "_Scale" fits "Globals"
    // (0 + 8 <= 16) but not "Extra" (28 + 8 = 36 > 32), so only bit 0 is set.
    struct Case
    {
        const char* what;
        const char* name;
        int bytes;
        uint32_t dirty;
        float globalsAt0, extraAt28;
    } cases[] = {
        {"a name in two buffers writes both", "_Scale", 4, 0x3, 2.5f, 2.5f},
        {"a value past its buffer's end writes nothing there", "_Far", 4, 0x0, 0, 0},
        {"a value too long for the second buffer stops there, the first kept", "_Scale", 8, 0x1, 2.5f, 0},
        {"an unknown name", "_Nothing", 4, 0x0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // A new shader for each case starts with a zeroed block and an empty dirty mask, so no
        // case sees another's writes.
        ComputeShader* shader = MakeShader();
        const float values[2] = {2.5f, 9.0f};
        shader->SetValueParam(Tintora::GetPropertyID(c.name), c.bytes, values);
        EXPECT_EQ(shader->GetDirtyMask(), c.dirty) << c.what;
        EXPECT_EQ(FloatAt(*shader, 0), c.globalsAt0) << c.what;
        // "Extra" begins at byte 16 of the block, so its "_Scale" is read at 16 + 28 = 44.
        EXPECT_EQ(FloatAt(*shader, 16 + 28), c.extraAt28) << c.what;
    }

    // An offset below 0 in a file must not write before the block.
    ComputeShader* shader = Make<ComputeShader>();
    ComputeShaderCB cb;
    cb.name.Init("Globals");
    cb.byteSize = 16;
    // Four bytes at offset -4 end at 0, inside the buffer, so a check of the end alone would let
    // this write through.
    cb.params = {Param("_Before", -4)};
    shader->GetConstantBuffers() = {cb};
    shader->AwakeAfterLoad(kDidLoadFromDisk);
    const float value = 1.0f;
    shader->SetValueParam(Tintora::GetPropertyID("_Before"), 4, &value);
    EXPECT_EQ(shader->GetDirtyMask(), 0u);
}

TEST_F(ComputeShaderTest, ANameBothTextureAndOutputBindsBothUntilABufferTakesTheOutput)
{
    ComputeShader* shader = MakeShader();
    const ShaderPropertyID target = Tintora::GetPropertyID("_Target");
    shader->SetTexture(0, target, 42);
    // The reference looks into the shader's own table, so the checks below see what each later
    // call changes.
    const ComputeKernelBindings& main = shader->GetKernelBindings(0);
    EXPECT_EQ(main.textureIDs[1], 42);
    EXPECT_EQ(main.outputTextures[0], 42);
    // "_Target" is declared as an output at bind point 0, so with the texture mark the entry
    // equals the mark alone.
    EXPECT_EQ(main.outputBindPoints[0], kComputeOutputIsTexture);
    shader->SetBuffer(0, target, 7);
    EXPECT_EQ(main.outputBuffers[0], 7);
    EXPECT_EQ(main.outputBindPoints[0], 0u) << "the output is a buffer again";
    shader->SetBuffer(0, Tintora::GetPropertyID("_Input"), 9);
    EXPECT_EQ(main.inputBuffers[0], 9);

    // The shader has kernels 0 and 1, so these are one below the range, one just past it and one
    // far beyond it.
    for (int kernel : {-1, 2, 1 << 30})
    {
        shader->SetTexture(kernel, target, 1);
        shader->SetBuffer(kernel, target, 1);
        shader->Dispatch(kernel, 1, 1, 1);
    }
    EXPECT_EQ(main.textureIDs[1], 42) << "out-of-range kernels change nothing";
}

TEST_F(ComputeShaderTest, DispatchNeedsComputeSupportAndCleansOnlyTheKernelsBuffers)
{
    ComputeShader* shader = MakeShader();
    const float value = 1.0f;
    shader->SetValueParam(Tintora::GetPropertyID("_Scale"), 4, &value);
    // "_Scale" is in both constant buffers, so both bits start dirty and the dispatches below can
    // be told apart by what they clear.
    ASSERT_EQ(shader->GetDirtyMask(), 0x3u);

    shader->Dispatch(1, 8, 8, 1);
    EXPECT_TRUE(m_Log->Contains("Platform does not support compute shaders"));
    // The refused dispatch must leave the mask alone, or the values would never be sent once a
    // dispatch does run.
    EXPECT_EQ(shader->GetDirtyMask(), 0x3u);

    GetGraphicsCaps().hasComputeShaders = true;
    m_Log->Clear();
    shader->Dispatch(1, 8, 8, 1);
    EXPECT_TRUE(m_Log->All().empty());
    // Only bit 1, "Extra", is cleared: 0x3 becomes 0x1.
    EXPECT_EQ(shader->GetDirtyMask(), 0x1u) << "\"Side\" binds only \"Extra\"; \"Globals\" waits for \"Main\"";
    shader->Dispatch(0, 1, 1, 1);
    EXPECT_EQ(shader->GetDirtyMask(), 0u);

    // A kernel in a shader with no constant buffers must still dispatch, with a block of 0 bytes
    // and nothing logged.
    ComputeShader* empty = Make<ComputeShader>();
    ComputeShaderKernel kernel;
    kernel.name.Init("Only");
    empty->GetKernels() = {kernel};
    empty->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(empty->GetTotalConstantBufferSize(), 0);
    empty->Dispatch(0, 1, 1, 1);
    EXPECT_TRUE(m_Log->All().empty());
}

TEST_F(ComputeShaderTest, TablesHoldSixteenEntriesAndBuffersAReasonableSize)
{
    ComputeShader* shader = Make<ComputeShader>();
    std::vector<ComputeShaderCB> buffers(20);
    for (size_t i = 0; i < buffers.size(); ++i)
    {
        buffers[i].name.Init("CB" + std::to_string(i));
        buffers[i].byteSize = 4;
    }
    // One size below the accepted range and one above it. Both buffers are among the first 16, so
    // they keep their entries but add no bytes.
    buffers[1].byteSize = -8;
    buffers[2].byteSize = 1 << 30;
    shader->GetConstantBuffers() = buffers;
    ComputeShaderKernel kernel;
    kernel.name.Init("Wide");
    // Every list gets 20 entries, four more than a table holds, so each table has to stop at its
    // end.
    for (int i = 0; i < 20; ++i)
    {
        kernel.cbs.push_back(Resource(("CB" + std::to_string(i)).c_str(), i));
        kernel.textures.push_back(Resource(("_T" + std::to_string(i)).c_str(), i));
        kernel.builtinSamplers.push_back(ComputeShaderBuiltinSampler{i, i});
        kernel.inBuffers.push_back(Resource(("_I" + std::to_string(i)).c_str(), i));
        kernel.outBuffers.push_back(Resource(("_O" + std::to_string(i)).c_str(), i));
    }
    shader->GetKernels() = {kernel};
    shader->AwakeAfterLoad(kDidLoadFromDisk);

    const ComputeKernelBindings& bindings = shader->GetKernelBindings(0);
    EXPECT_EQ(bindings.textureCount, kMaxComputeTableEntries);
    EXPECT_EQ(bindings.samplerCount, kMaxComputeTableEntries);
    EXPECT_EQ(bindings.inputCount, kMaxComputeTableEntries);
    EXPECT_EQ(bindings.outputCount, kMaxComputeTableEntries);
    EXPECT_EQ(shader->GetBoundConstantBufferCount(), kMaxComputeTableEntries);
    // Sixteen buffers are kept and two of them count 0 bytes, which leaves 14 of 4 bytes, 56 in
    // all.
    EXPECT_EQ(shader->GetTotalConstantBufferSize(), 14 * 4) << "the refused sizes count 0";
    EXPECT_TRUE(m_Log->Contains("has 20 constant buffers; only the first 16 are kept"));
    EXPECT_TRUE(m_Log->Contains("lists 20 textures; only the first 16 are bound"));
    EXPECT_TRUE(m_Log->Contains("of -8 bytes is outside 0..65536"));
    // What lies beyond the tables can be named without effect.
    shader->SetTexture(0, Tintora::GetPropertyID("_T19"), 5);
    shader->SetBuffer(0, Tintora::GetPropertyID("_O19"), 5);
}

TEST_F(ComputeShaderTest, TheStreamHoldsTheKernelsThenTheConstantBuffers)
{
    ComputeShader* shader = Make<ComputeShader>();
    TypeTree tree;
    // The shader has no kernels or buffers yet; the tree still describes the element type of an
    // empty vector, which is what the paths below look up.
    GenerateTypeTree(*shader, tree);
    std::vector<std::string> kernelFields, bufferFields;
    const TypeTree* kernels = tree.FindByPath("kernels.Array.data");
    const TypeTree* buffers = tree.FindByPath("constantBuffers.Array.data");
    ASSERT_NE(kernels, nullptr);
    ASSERT_NE(buffers, nullptr);
    EXPECT_EQ(std::string(kernels->m_Type.c_str()), "ComputeShaderKernel");
    for (const TypeTree& child : kernels->m_Children)
        kernelFields.push_back(std::string(child.m_Type.c_str()) + " " + child.m_Name.c_str());
    for (const TypeTree& child : buffers->m_Children)
        bufferFields.push_back(std::string(child.m_Type.c_str()) + " " + child.m_Name.c_str());
    // The order matters as much as the names: data is read in this order, so moving a field
    // changes the serialized layout.
    EXPECT_EQ(kernelFields, (std::vector<std::string>{"FastPropertyName name", "vector cbs", "vector textures",
                                                      "vector builtinSamplers", "vector inBuffers",
                                                      "vector outBuffers", "vector code"}));
    EXPECT_EQ(bufferFields, (std::vector<std::string>{"FastPropertyName name", "int byteSize", "vector params"}));
    const TypeTree* code = kernels->FindByPath("code");
    ASSERT_NE(code, nullptr);
    // Comparing the masked value with the whole mask checks that every bit of it is set, not just
    // one.
    EXPECT_EQ(code->m_MetaFlag & kComputeCodeMetaFlag, kComputeCodeMetaFlag);
    EXPECT_NE(code->m_MetaFlag & kAlignBytesFlag, 0u) << "the code is followed by alignment";
}

TEST_F(ComputeShaderTest, ComputeBuffersMoveWholeElementsOfWhatTheyHold)
{
    struct Case
    {
        // A request is cut to whole elements and to the buffer's size: 10 bytes of 4-byte elements
        // move 8, and 100 bytes asked of a 16-byte buffer move 16. A stride of 0 or a negative
        // request moves nothing. The last buffer is 2^20 * 4096 = 2^32 bytes, more than 32 bits
        // hold, and must still move the 2^30 asked for.
        int count, stride, asked, moved;
    } cases[] = {{4, 4, 10, 8}, {4, 4, 100, 16}, {4, 4, 16, 16}, {4, 0, 16, 0}, {4, 4, -4, 0}, {1 << 20, 4096, 1 << 30, 1 << 30}};
    for (const Case& c : cases)
    {
        ComputeBuffer buffer(c.count, c.stride, 0);
        EXPECT_EQ(buffer.BytesToMove(c.asked), c.moved) << c.count << " x " << c.stride << ", " << c.asked;
    }
    ComputeBuffer first(1, 4, 0), second(1, 4, 2);
    EXPECT_GT(first.GetHandle(), 0);
    EXPECT_GT(second.GetHandle(), first.GetHandle()) << "IDs count up from 1";
    // Without a counter nothing is copied; the calls must not fail on missing buffers.
    ComputeBuffer::CopyCount(&first, &second, 0);
    ComputeBuffer::CopyCount(nullptr, &second, 0);
    ComputeBuffer::CopyCount(&second, nullptr, 0);
}

} // namespace
