#pragma once
// The pass a script set last with Material.SetPass: the shader it came from
// (as a reference, so a destroyed shader is noticed) and the channel
// binding the pass gave. The immediate draws of scripts draw with it. Main
// thread.

#include "Runtime/objects/model/PPtr.h"

class ChannelAssigns;
class Shader;

struct ScriptPassState
{
    PPtr<Shader> shader;
    const ChannelAssigns* channels = nullptr;
};

ScriptPassState& GetScriptPassState();
