/*
 * Fake host objects that record what the module describes, in call order. A Collection hands out
 * Effects, each Effect hands out Components, and each Component hands out property maps; each
 * object owns what it made and keeps raw pointers to what was registered with it. A Faults value
 * names one host call to fail or throw. The Collection's Faults is shared by reference down to
 * every property map, so changing it later still affects objects already made. An optional Host
 * answers the stem-format feature query from its own copy of a StemSupport, and tests read the
 * public vectors and optionals afterwards.
 */
#pragma once

#include "aax/AaxLayer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** A host's side of the description interfaces that records everything the
    module registers, in order.
*/
namespace recording
{
using namespace zelvor::aax;

/** A failure the host can inject into one call, by the call's name. */
struct Faults
{
    std::string call;
    std::function<Result()> action; // returns a result or throws
};

// Runs the injected action only when the call name matches exactly, and any other call succeeds;
// an action that throws lets its exception leave the host call.
inline Result runHostCall (const Faults& faults, const char* call)
{
    return faults.call == call ? faults.action() : result::ok;
}

class Properties : public PropertyMap
{
public:
    // Maps built without faults, as StemFeature builds them, never fail on addProperty.
    explicit Properties (const Faults* faultsToUse = nullptr) : faults (faultsToUse) {}

    Result addProperty (PropertyId id, PropertyValue value) override
    {
        if (faults != nullptr)
            if (const auto r = runHostCall (*faults, "addProperty"); r != result::ok)
                return r;

        entries.emplace_back (id, value);
        return result::ok;
    }

    // Scans in insertion order and returns the first match, so a property added twice reads back
    // its first value; on a miss, value is left untouched.
    bool getProperty (PropertyId id, PropertyValue& value) const override
    {
        for (const auto& [entryId, entryValue] : entries)
        {
            if (entryId == id)
            {
                value = entryValue;
                return true;
            }
        }

        return false;
    }

    std::vector<std::pair<PropertyId, PropertyValue>> entries;

private:
    const Faults* faults;
};

struct Field
{
    std::string kind;
    FieldIndex index;
    std::uint32_t size;

    bool operator== (const Field& other) const
    {
        return kind == other.kind && index == other.index && size == other.size;
    }
};

class Component : public ComponentDescriptor
{
public:
    explicit Component (const Faults& faultsToUse) : faults (faultsToUse) {}

    // Field additions never consult the faults and always succeed, recording the kind as a string
    // so tests can compare whole Field values.
    Result addAudioIn (FieldIndex index) override           { return add ("audioIn", index, 0); }
    Result addAudioOut (FieldIndex index) override          { return add ("audioOut", index, 0); }
    Result addAudioBufferLength (FieldIndex index) override { return add ("bufferLength", index, 0); }
    Result addDataInPort (FieldIndex index, std::uint32_t size) override  { return add ("dataInPort", index, size); }
    Result addPrivateData (FieldIndex index, std::uint32_t size) override { return add ("privateData", index, size); }

    // The map stays owned by this component, so the pointer handed out lives exactly as long as
    // the component.
    PropertyMap* newPropertyMap() override
    {
        maps.push_back (std::make_unique<Properties> (&faults));
        return maps.back().get();
    }

    // Only the last registration is kept, and the map is cast to Properties without a check, so it
    // must be one this host made.
    Result addProcessProcNative (ProcessProc procedure, PropertyMap* map) override
    {
        process = procedure;
        properties = static_cast<Properties*> (map);
        return result::ok;
    }

    std::vector<Field> fields;
    ProcessProc process = nullptr;
    Properties* properties = nullptr;

    /** The value of one property; nothing when the component has none. */
    std::optional<PropertyValue> property (PropertyId id) const
    {
        PropertyValue value {};

        if (properties != nullptr && properties->getProperty (id, value))
            return value;

        return std::nullopt;
    }

private:
    Result add (const char* kind, FieldIndex index, std::uint32_t size)
    {
        fields.push_back ({ kind, index, size });
        return result::ok;
    }

    const Faults& faults;
    std::vector<std::unique_ptr<Properties>> maps;
};

class Effect : public EffectDescriptor
{
public:
    explicit Effect (const Faults& faultsToUse) : faults (faultsToUse) {}

    Result addName (const char* name) override          { names.emplace_back (name); return result::ok; }
    Result addCategory (std::uint32_t bits) override    { categories.push_back (bits); return result::ok; }

    // Procedures are kept in call order, duplicates included; procedure() returns the first
    // address recorded for an id, or nullptr.
    Result addProcPtr (void* procedure, ProcedureId id) override
    {
        procedures.emplace_back (id, procedure);
        return result::ok;
    }

    // Made components are owned here whether or not they are passed to addComponent, which alone
    // puts them in components.
    ComponentDescriptor* newComponentDescriptor() override
    {
        made.push_back (std::make_unique<Component> (faults));
        return made.back().get();
    }

    Result addComponent (ComponentDescriptor* component) override
    {
        components.push_back (static_cast<Component*> (component));
        return result::ok;
    }

    void* procedure (ProcedureId id) const
    {
        for (const auto& [procedureId, address] : procedures)
            if (procedureId == id)
                return address;

        return nullptr;
    }

    std::vector<std::string> names;
    std::vector<std::uint32_t> categories;
    std::vector<std::pair<ProcedureId, void*>> procedures;
    std::vector<Component*> components;

private:
    const Faults& faults;
    std::vector<std::unique_ptr<Component>> made;
};

/** What the host says about stem formats: no information at all, a support
    level, and per-stem support levels when that level is `byProperty`.
*/
struct StemSupport
{
    // Left false, the host reports nothing for the stem-format feature.
    bool offered = false;
    SupportLevel level = SupportLevel::byProperty;
    // When false, the feature still gives a support level but returns no property map.
    bool hasProperties = true;
    std::vector<std::pair<StemFormat, SupportLevel>> stems;
};

class StemFeature : public FeatureInfo
{
public:
    explicit StemFeature (const StemSupport& supportToUse) : support (supportToUse) {}

    Result supportLevel (SupportLevel& level) const override
    {
        level = support.level;
        return result::ok;
    }

    // Each stem's format becomes the property id and its level the value, one entry per pair in
    // the order listed, so a reader looks up a format and gets its support level.
    std::unique_ptr<const PropertyMap> acquireProperties() const override
    {
        if (! support.hasProperties)
            return nullptr;

        auto map = std::make_unique<Properties>();

        for (const auto& [format, level] : support.stems)
            map->addProperty (static_cast<PropertyId> (format), static_cast<PropertyValue> (level));

        return map;
    }

private:
    StemSupport support;
};

class Host : public DescriptionHost
{
public:
    explicit Host (const StemSupport& supportToUse) : support (supportToUse) {}

    // Any feature other than stemFormat, or stem support not offered, yields no feature info.
    std::unique_ptr<const FeatureInfo> acquireFeatureProperties (Feature feature) const override
    {
        if (feature != Feature::stemFormat || ! support.offered)
            return nullptr;

        return std::make_unique<StemFeature> (support);
    }

private:
    StemSupport support;
};

class Collection : public zelvor::aax::Collection
{
public:
    Collection() = default;
    // Without a StemSupport the collection has no Host, so descriptionHost() returns nullptr.
    explicit Collection (const StemSupport& support) : host (std::make_unique<Host> (support)) {}

    // Setting givesDescriptors to false makes this return nullptr, which lets a test see how the
    // module handles a host that gives no descriptor.
    EffectDescriptor* newDescriptor() override
    {
        if (! givesDescriptors)
            return nullptr;

        made.push_back (std::make_unique<Effect> (faults));
        return made.back().get();
    }

    // Only addEffect and setManufacturerName consult the faults, and on a non-ok result nothing is
    // recorded.
    Result addEffect (const char* id, EffectDescriptor* effect) override
    {
        if (const auto r = runHostCall (faults, "addEffect"); r != result::ok)
            return r;

        effects.emplace_back (id, static_cast<Effect*> (effect));
        return result::ok;
    }

    Result setManufacturerName (const char* name) override
    {
        if (const auto r = runHostCall (faults, "setManufacturerName"); r != result::ok)
            return r;

        manufacturer = name;
        return result::ok;
    }

    Result addPackageName (const char* name) override       { packageNames.emplace_back (name); return result::ok; }
    Result setPackageVersion (std::uint32_t value) override { version = value; return result::ok; }

    const DescriptionHost* descriptionHost() const override { return host.get(); }

    /** The one registered effect; fails the caller's expectations when there is none. */
    const Effect& effect() const { return *effects.at (0).second; }

    bool givesDescriptors = true;
    // Every Effect, Component and property map made here refers to this member, so setting it at
    // any point changes what their later calls return.
    Faults faults;

    std::vector<std::pair<std::string, Effect*>> effects;
    // Left empty until set, so a test can tell a value never set apart from any value that was.
    std::optional<std::string> manufacturer;
    std::vector<std::string> packageNames;
    std::optional<std::uint32_t> version;

private:
    std::unique_ptr<Host> host;
    std::vector<std::unique_ptr<Effect>> made;
};
} // namespace recording
