// Several shader texts that name each other through Fallback, UsePass and
// Dependency, built as the player builds them. The input after its first
// byte is split at each 0x1E byte into up to four texts. Each becomes a
// shader; the first byte says whether they are baked (each finds the others
// in its dependency list) or found through a script mapper under the names
// they declare, and in which order they are built again once every runtime
// form is dropped, so a text meets the others built, unparsed or being built
// themselves. Cycles and missing names must end in errors and the default
// shader, never in a crash or a build that does not end.

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/shaders/tintora/ParserShader.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include "fuzz/FuzzShaderStart.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr size_t kMaxTexts = 4;
constexpr char kTextSeparator = '\x1e';
Shader* g_FuzzErrorShader = nullptr;

std::vector<std::string> SplitTexts(const char* text, size_t length)
{
    std::vector<std::string> texts(1);
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == kTextSeparator && texts.size() < kMaxTexts)
            texts.emplace_back();
        else
            texts.back().push_back(text[i]);
    }
    return texts;
}

/// The name the text declares, as the data builder lists it.
std::string DeclaredName(const std::string& text)
{
    Tintora::ShaderErrors errors;
    std::unique_ptr<Tintora::ParserShader> tree = Tintora::ParseShaderText(text.data(), text.size(), 0, errors);
    return tree != nullptr ? tree->name : std::string();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_FuzzErrorShader = StartShaderFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const bool baked = (flags & 1) != 0;
    const std::vector<std::string> texts = SplitTexts(reinterpret_cast<const char*>(data + 1), size - 1);

    ScriptMapper* mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ClassID(ScriptMapper)));
    SetManagerInSlot(kScriptMapperSlot, mapper);
    std::vector<Shader*> shaders;
    for (const std::string& text : texts)
    {
        Shader* shader = static_cast<Shader*>(Object::CreateByClassID(ClassID(Shader)));
        shader->AssignScript(text);
        shader->SetBaked(baked);
        mapper->AddShader(shader, DeclaredName(text));
        shaders.push_back(shader);
    }
    if (baked)
    {
        for (Shader* shader : shaders)
            for (Shader* other : shaders)
                if (other != shader)
                    shader->GetDependencies().push_back(PPtr<Shader>(other));
    }

    // Built once in text order, each finding the others as they are then;
    // then every runtime form goes and they are built again in the order the
    // flags give, unparsed ones parsing on demand.
    for (Shader* shader : shaders)
        shader->SetScript(shader->GetScript());
    std::vector<int> unloaded;
    Shader::UnloadAll(unloaded);
    std::vector<Shader*> order = shaders;
    std::rotate(order.begin(), order.begin() + (flags >> 1) % order.size(), order.end());
    if ((flags & 0x80) != 0)
        std::reverse(order.begin(), order.end());
    for (Shader* shader : order)
        shader->ParseIfNeeded();
    g_FuzzErrorShader->ParseIfNeeded();

    SetManagerInSlot(kScriptMapperSlot, nullptr);
    DestroyObjectAndFree(mapper);
    for (Shader* shader : shaders)
        DestroyObjectAndFree(shader);
    Shader::ReplaceQueuedShaders();
    return 0;
}
