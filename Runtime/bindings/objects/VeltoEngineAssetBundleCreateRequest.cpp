/*
 * Lets scripts read the result of a background bundle opening and switch off its compatibility
 * checks. Both calls first narrow the operation held by the managed handle to a bundle request,
 * and do nothing more when that raises.
 */
#include "Runtime/bindings/objects/VeltoEngineAssetBundleCreateRequest.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/objects/VeltoEngineAsyncOperation.h"
#include "Runtime/objects/streaming/AssetBundleCreateRequest.h"

namespace
{
/// The native request; a managed request made by a script (no operation, or
/// one of another kind) raises NullReferenceException as every operation
/// handle does.
AssetBundleCreateRequest* GetBundleRequestOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    // A dynamic_cast of null gives null, so an empty handle and an operation of another kind both
    // end in the single test below.
    AssetBundleCreateRequest* request = dynamic_cast<AssetBundleCreateRequest*>(GetScriptingAsyncOperation(self));
    if (request == nullptr)
        RaiseNullException(raise, "GetRef");
    return request;
}

MonoObject* AssetBundleCreateRequest_get_assetBundle(ScriptingRaise& raise, MonoObject* self)
{
    AssetBundleCreateRequest* request = GetBundleRequestOrThrow(self, raise);
    // The request gives the bundle as an instance ID, which is turned into a wrapper at each read;
    // no native bundle pointer is held here.
    return request != nullptr ? InstanceIDToScriptingObject(request->GetAssetBundleInstanceID()) : nullptr;
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(ScriptingRaise& raise, MonoObject* self)
{
    // After a raised exception the request is null and the call is left out.
    if (AssetBundleCreateRequest* request = GetBundleRequestOrThrow(self, raise))
        request->DisableCompatibilityChecks();
}
} // namespace

void RegisterAssetBundleCreateRequestInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AssetBundleCreateRequest::get_assetBundle",
              InternalCall<&AssetBundleCreateRequest_get_assetBundle>());
    registrar("VeltoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks",
              InternalCall<&AssetBundleCreateRequest_DisableCompatibilityChecks>());
}
