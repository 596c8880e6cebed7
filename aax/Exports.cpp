/*
 * Defines the C entry points a host looks up by name, each forwarding to the layer or answering
 * directly. Startup and shutdown do nothing, registration forwards to `registerPlugin`, and
 * component and class-factory requests always answer unimplemented. The static asserts tie each
 * signature to its `exports` type, so a drift fails the build.
 */
#include "aax/AaxLayer.h"
#include "aax/EffectDescription.h"
#include "aax/ModuleObject.h"

#include <type_traits>

// The module's entry points, looked up by name by the host.

#if defined (_WIN32)
 #define ZELVOR_AAX_EXPORT extern "C" __declspec (dllexport)
#else
 // Default visibility keeps these symbols exported even when the rest is built with hidden
 // visibility.
 #define ZELVOR_AAX_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

using namespace zelvor::aax;

ZELVOR_AAX_EXPORT Result ACFStartup()
{
    return result::ok;
}

ZELVOR_AAX_EXPORT Result ACFShutdown()
{
    return result::ok;
}

ZELVOR_AAX_EXPORT Result ACFRegisterPlugin (Collection* collection)
{
    return registerPlugin (collection);
}

// The module registers its effect only; it has no further components or class factories.
ZELVOR_AAX_EXPORT Result ACFRegisterComponent (std::uint32_t, void** componentDefinition)
{
    // The out-pointer is cleared before reporting unimplemented, so the host never reads a
    // leftover value.
    if (componentDefinition == nullptr)
        return result::nullObject;

    *componentDefinition = nullptr;
    return result::unimplemented;
}

ZELVOR_AAX_EXPORT Result ACFGetClassFactory (TypeId, void** factory)
{
    if (factory == nullptr)
        return result::nullObject;

    *factory = nullptr;
    return result::unimplemented;
}

ZELVOR_AAX_EXPORT Result ACFGetSDKVersion (std::uint64_t* version)
{
    if (version == nullptr)
        return result::nullObject;

    *version = sdkVersion;
    return result::ok;
}

ZELVOR_AAX_EXPORT Result ACFCanUnloadNow()
{
    // Answers `notNow` while any object holding a `ModuleObject` is alive, e.g. one live
    // parameters object with no view still blocks unloading.
    return ModuleObject::anyAlive() ? result::notNow : result::ok;
}

// `&ACFStartup` here names the exported function as declared, so these check the exact signatures
// the host will call.
static_assert (std::is_same_v<decltype (&ACFStartup),           exports::Startup>);
static_assert (std::is_same_v<decltype (&ACFShutdown),          exports::Shutdown>);
static_assert (std::is_same_v<decltype (&ACFRegisterPlugin),    exports::RegisterPlugin>);
static_assert (std::is_same_v<decltype (&ACFRegisterComponent), exports::RegisterComponent>);
static_assert (std::is_same_v<decltype (&ACFGetClassFactory),   exports::GetClassFactory>);
static_assert (std::is_same_v<decltype (&ACFGetSDKVersion),     exports::GetSdkVersion>);
static_assert (std::is_same_v<decltype (&ACFCanUnloadNow),      exports::CanUnloadNow>);
