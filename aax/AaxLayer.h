#pragma once

#include <cstdint>
#include <memory>
#include <string>

/** The interfaces through which an AAX host and the module describe the effect
    to each other.

    This is the project's own thin layer, written for this module: the host
    implements the description interfaces (collection, effect and component
    descriptors, property maps, feature information) and hands them to the
    module's exports; the module implements the objects the host creates through
    the registered procedures (effect parameters, editor view). Result codes,
    property ids, stem-format values and field indices use the host's numbering;
    everything else (names, ownership, calling convention) is ours.

    Objects returned by a `new...` call stay owned by the object that made them;
    objects returned by an `acquire...` or `create...` call belong to the caller.
    Nothing here depends on JUCE, so a host can use this header on its own.
*/
namespace zelvor::aax
{
using Result        = std::int32_t;
using PropertyId    = std::int32_t;
using PropertyValue = std::int32_t;
using FieldIndex    = std::int32_t;
using TypeId        = std::uint32_t;
using StemFormat    = std::uint32_t;

namespace result
{
    constexpr Result ok               = 0;
    constexpr Result notNow           = 1;      // the module cannot be unloaded yet
    constexpr Result nullObject       = -20004; // the host gave no object, or a null pointer was passed
    constexpr Result unimplemented    = -20011; // the module offers nothing under this request
    constexpr Result invalidArgument  = -20012; // an index, size or value the call cannot use
    constexpr Result unknownChunk     = -20013; // a chunk type the effect does not store
    constexpr Result unknownParameter = -20014; // a parameter id the effect does not have
    constexpr Result exceptionCaught  = -20031; // registration stopped by an exception
}

/** The version of the host interface this layer stands in for: AAX 2.6.1. */
constexpr std::uint64_t sdkVersion = 0x0002'0006'0001'0000ull;

/** Property ids of a component's property map. */
namespace property
{
    constexpr PropertyId manufacturerId          = 11;
    constexpr PropertyId productId               = 12;
    constexpr PropertyId nativePluginId          = 13;
    constexpr PropertyId audioSuitePluginId      = 14;
    constexpr PropertyId inputStemFormat         = 51;
    constexpr PropertyId outputStemFormat        = 52;
    constexpr PropertyId canBypass               = 60;
    constexpr PropertyId supportsSideChainInput  = 116;
    constexpr PropertyId multiMonoSupport        = 304;
    constexpr PropertyId observesTransportState  = 309;
}

/** Procedure ids under which an effect registers its creation procedures. */
enum class ProcedureId : std::int32_t
{
    createEffectParameters = 0,
    createEffectGui        = 1
};

/** Field indices of the algorithm context that every component declares. */
namespace field
{
    constexpr FieldIndex audioInput     = 0;
    constexpr FieldIndex audioOutput    = 1;
    constexpr FieldIndex bufferLength   = 2;
    constexpr FieldIndex bypass         = 3;
    constexpr FieldIndex pluginInstance = 4;
    constexpr FieldIndex preparedFlag   = 5;
    constexpr FieldIndex meterTaps      = 6; // private placeholder: the effect has no meters
    constexpr FieldIndex sideChainInput = 7; // private placeholder: the effect has no side chain
}

/** How far a host supports a feature. */
enum class SupportLevel : std::int32_t
{
    uninitialised = 0,
    unsupported   = 1,
    supported     = 2,
    disabled      = 3,
    byProperty    = 4
};

/** Features a host can describe to the module. */
enum class Feature : std::int32_t
{
    stemFormat
};

//==============================================================================
/** A set of (id, value) properties; an id appears at most once. */
class PropertyMap
{
public:
    virtual ~PropertyMap() = default;

    virtual Result addProperty (PropertyId id, PropertyValue value) = 0;

    /** False when the map holds no property with this id. */
    virtual bool getProperty (PropertyId id, PropertyValue& value) const = 0;
};

/** What a host says about one feature. For the stem-format feature the
    property ids are the stem formats and the values are `SupportLevel`s.
*/
class FeatureInfo
{
public:
    virtual ~FeatureInfo() = default;

    virtual Result supportLevel (SupportLevel& level) const = 0;

    /** The feature's properties, or nullptr when it has none. */
    virtual std::unique_ptr<const PropertyMap> acquireProperties() const = 0;
};

/** Optional information a host offers while the module describes itself. */
class DescriptionHost
{
public:
    virtual ~DescriptionHost() = default;

    /** Nullptr when the host has no information about the feature. */
    virtual std::unique_ptr<const FeatureInfo> acquireFeatureProperties (Feature feature) const = 0;
};

//==============================================================================
/** The per-instance record a host passes to a component's process procedure.
    Each member is the field of the same index; private fields point to blocks
    the host allocated with the declared size and had the effect fill in.
*/
struct AlgorithmContext
{
    const float* const* inputChannels;    // field 0
    float* const* outputChannels;         // field 1
    const std::int32_t* bufferLength;     // field 2
    const std::int32_t* bypass;           // field 3, 4 bytes
    void* pluginInstance;                 // field 4, 8 bytes
    std::int32_t* preparedFlag;           // field 5, 4 bytes
    void* meterTaps;                      // field 6, 8 bytes
    void* sideChainInput;                 // field 7, 8 bytes
};

/** A component's process procedure: runs every instance in [begin, end). */
using ProcessProc = void (*) (AlgorithmContext* const instancesBegin[], const void* instancesEnd);

/** One way to run the effect: its context fields and its properties. */
class ComponentDescriptor
{
public:
    virtual ~ComponentDescriptor() = default;

    virtual Result addAudioIn (FieldIndex index) = 0;
    virtual Result addAudioOut (FieldIndex index) = 0;
    virtual Result addAudioBufferLength (FieldIndex index) = 0;
    virtual Result addDataInPort (FieldIndex index, std::uint32_t sizeInBytes) = 0;
    virtual Result addPrivateData (FieldIndex index, std::uint32_t sizeInBytes) = 0;

    /** A new, empty property map owned by this descriptor, or nullptr. */
    virtual PropertyMap* newPropertyMap() = 0;

    virtual Result addProcessProcNative (ProcessProc process, PropertyMap* properties) = 0;
};

/** One effect: names, category, creation procedures and components. */
class EffectDescriptor
{
public:
    virtual ~EffectDescriptor() = default;

    virtual Result addName (const char* name) = 0;
    virtual Result addCategory (std::uint32_t categoryBits) = 0;

    /** `procedure` is a `CreateEffectParametersProc` or a `CreateEffectGuiProc`, as `id` says. */
    virtual Result addProcPtr (void* procedure, ProcedureId id) = 0;

    /** A new component descriptor owned by this descriptor, or nullptr. */
    virtual ComponentDescriptor* newComponentDescriptor() = 0;
    virtual Result addComponent (ComponentDescriptor* component) = 0;
};

/** What the host collects from the module: its effects and package details. */
class Collection
{
public:
    virtual ~Collection() = default;

    /** A new effect descriptor owned by the collection, or nullptr. */
    virtual EffectDescriptor* newDescriptor() = 0;
    virtual Result addEffect (const char* effectId, EffectDescriptor* effect) = 0;

    virtual Result setManufacturerName (const char* name) = 0;
    virtual Result addPackageName (const char* name) = 0;
    virtual Result setPackageVersion (std::uint32_t version) = 0;

    /** Nullptr when the host offers no description information. */
    virtual const DescriptionHost* descriptionHost() const = 0;
};

//==============================================================================
/** The effect's host-facing parameters and state, created by the
    `createEffectParameters` procedure and deleted by the host.
*/
class EffectParameters
{
public:
    virtual ~EffectParameters() = default;

    /** Sets the instance's main input and output to the component's stem
        formats and prepares it for the host's sample rate.
    */
    virtual Result initialise (double sampleRate, StemFormat input, StemFormat output) = 0;

    virtual std::int32_t numberOfParameters() const = 0;

    /** Empty for an index out of range. */
    virtual std::string parameterId (std::int32_t index) const = 0;
    virtual std::string parameterName (std::int32_t index) const = 0;

    virtual Result getParameterNormalizedValue (const char* parameterId, double& value) const = 0;
    virtual Result setParameterNormalizedValue (const char* parameterId, double value) = 0;

    virtual Result getNumberOfChunks (std::int32_t& count) const = 0;
    virtual Result getChunkIdFromIndex (std::int32_t index, TypeId& chunkId) const = 0;
    virtual Result getChunkSize (TypeId chunkId, std::uint32_t& size) const = 0;

    /** Copies the chunk into `data`, which holds `size` bytes as `getChunkSize` gave. */
    virtual Result getChunk (TypeId chunkId, void* data, std::uint32_t size) const = 0;
    virtual Result setChunk (TypeId chunkId, const void* data, std::uint32_t size) = 0;

    /** Fills a private field of this instance's algorithm context. */
    virtual Result resetFieldData (FieldIndex index, void* data, std::uint32_t size) = 0;
};

/** The effect's editor view, created by the `createEffectGui` procedure and
    deleted by the host.
*/
class EffectGui
{
public:
    virtual ~EffectGui() = default;

    /** Binds the view to an instance's parameters (which outlive the view). */
    virtual Result setEffectParameters (EffectParameters* parameters) = 0;

    virtual Result createViewContents() = 0;
    virtual Result getViewSize (std::int32_t& width, std::int32_t& height) const = 0;
    virtual Result deleteViewContents() = 0;
};

using CreateEffectParametersProc = EffectParameters* (*)();
using CreateEffectGuiProc        = EffectGui* (*)();

//==============================================================================
/** The module's exports, by name and type, for a host that loads it. */
namespace exports
{
    using Startup          = Result (*)();
    using Shutdown         = Result (*)();
    using RegisterPlugin   = Result (*) (Collection* collection);
    using RegisterComponent = Result (*) (std::uint32_t index, void** componentDefinition);
    using GetClassFactory  = Result (*) (TypeId classId, void** factory);
    using GetSdkVersion    = Result (*) (std::uint64_t* version);
    using CanUnloadNow     = Result (*)();
}
} // namespace zelvor::aax
