// A procedural material's inputs by name, as scripts reach them. Getters read
// the values as they are; setters queue a value that reaches the input at
// the material's next computation.

#include "Runtime/procedural/material/ProceduralMaterial.h"

namespace
{
// Components left out stay zero and the texture keeps its default, so a float of 2.5 is queued as
// (2.5, 0, 0, 0).
SubstanceValue ScalarValue(float x, float y = 0.0f, float z = 0.0f, float w = 0.0f)
{
    SubstanceValue value;
    value.scalar[0] = x;
    value.scalar[1] = y;
    value.scalar[2] = z;
    value.scalar[3] = w;
    return value;
}
} // namespace

// A name the material lacks is dropped here, before it reaches a queue. The input mutex covers the
// lookup alone and is released first, because QueueInput takes the queue mutexes and may call
// SetInputValue itself. Without a system there is no queue to hold the value, so it is set at
// once.
void ProceduralMaterial::QueueInputValue(const std::string& name, const SubstanceValue& value)
{
    {
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        if (FindInput(name) == nullptr)
            return;
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueInput(this, name, value);
    else
        SetInputValue(name, value);
}

bool ProceduralMaterial::HasProceduralProperty(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    return FindInput(name) != nullptr;
}

bool ProceduralMaterial::GetProceduralBoolean(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    // Exactly 0.5 reads as false, and so does a missing input.
    return input != nullptr && input->value.scalar[0] > 0.5f;
}

void ProceduralMaterial::SetProceduralBoolean(const std::string& name, bool value)
{
    QueueInputValue(name, ScalarValue(value ? 1.0f : 0.0f));
}

float ProceduralMaterial::GetProceduralFloat(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    return input != nullptr ? input->value.scalar[0] : 0.0f;
}

void ProceduralMaterial::SetProceduralFloat(const std::string& name, float value)
{
    QueueInputValue(name, ScalarValue(value));
}

void ProceduralMaterial::GetProceduralVector(const std::string& name, float out[4])
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    // All four elements of out are written on either path; a missing input gives four zeros.
    for (int i = 0; i < 4; ++i)
        out[i] = input != nullptr ? input->value.scalar[i] : 0.0f;
}

void ProceduralMaterial::SetProceduralVector(const std::string& name, const float value[4])
{
    QueueInputValue(name, ScalarValue(value[0], value[1], value[2], value[3]));
}

// Turns the stored item value back into its index in enumValues. With items valued 10, 20 and 30,
// a scalar of 20.0 gives 1. A missing input, or a value that no item has, gives -1.
int ProceduralMaterial::GetProceduralEnum(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return -1;
    const int value = static_cast<int>(input->value.scalar[0]);
    for (size_t i = 0; i < input->enumValues.size(); ++i)
        if (input->enumValues[i].value == value)
            return static_cast<int>(i);
    return -1;
}

// The inverse of GetProceduralEnum: index 2 among items valued 10, 20 and 30 queues 30.0, the
// item's value and not its index. An index out of range leaves the input as it is.
void ProceduralMaterial::SetProceduralEnum(const std::string& name, int index)
{
    int itemValue;
    {
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        const SubstanceInput* input = FindInput(name);
        if (input == nullptr || index < 0 || static_cast<size_t>(index) >= input->enumValues.size())
            return;
        // Copied out because the input pointer leads into m_Inputs, which may be used only under
        // the mutex.
        itemValue = input->enumValues[static_cast<size_t>(index)].value;
    }
    QueueInputValue(name, ScalarValue(static_cast<float>(itemValue)));
}

Texture2D* ProceduralMaterial::GetProceduralTexture(const std::string& name)
{
    PPtr<Texture2D> texture;
    {
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        const SubstanceInput* input = FindInput(name);
        if (input == nullptr || input->internalType != kSubstanceImage)
            return nullptr;
        // Only the reference is copied under the lock; Resolve runs after the release, so other
        // users of the inputs don't wait for it.
        texture = input->value.texture;
    }
    return texture.Resolve();
}

void ProceduralMaterial::SetProceduralTexture(const std::string& name, Texture2D* texture)
{
    {
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        // Counts the texture inputs that come before the one sought, which is its slot in
        // m_TextureInputs. In the list float, texture A, enum, texture B, input B has number 1.
        size_t number = 0;
        const SubstanceInput* found = nullptr;
        for (const SubstanceInput& input : m_Inputs)
        {
            if (input.type != kSubstancePropertyTexture)
                continue;
            if (input.name == name)
            {
                found = &input;
                break;
            }
            ++number;
        }
        if (found == nullptr || number >= m_TextureInputs.size())
            return;
        // The slot takes the texture at once, while the input's own value goes through the queue
        // below.
        m_TextureInputs[number].texture = texture;
        m_TextureInputs[number].resolved = texture;
    }
    SubstanceValue value;
    value.texture = texture;
    QueueInputValue(name, value);
}

bool ProceduralMaterial::IsProceduralPropertyCached(const std::string& name)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    const SubstanceInput* input = FindInput(name);
    return input != nullptr && (input->flags & kSubstanceInputCached) != 0;
}

void ProceduralMaterial::CacheProceduralProperty(const std::string& name, bool cached)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    // Only the cached bit changes: flags of 0x8 become 0xC and go back to 0x8. No rebuild is asked
    // for.
    if (cached)
        input->flags |= kSubstanceInputCached;
    else
        input->flags &= ~kSubstanceInputCached;
}

// The flags are cleared before the rebuild is queued, so the computation it leads to finds no
// input marked as cached.
void ProceduralMaterial::ClearCache()
{
    {
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        for (SubstanceInput& input : m_Inputs)
            input.flags &= ~kSubstanceInputCached;
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueForProcessingAndTrim(this);
}
