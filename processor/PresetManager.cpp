/*
 * Keeps preset files on disk in step with the parameter tree. Saving writes a copy of the tree as
 * XML into the user folder, loading looks up a name's category in the combined listing and then
 * parses that file and replaces the tree, and deleting removes a user file. Every public operation
 * on a name first passes it through isUsableName, so it can only reach a file directly inside its
 * folder. The current name lives in the tree's presetName property, seen through a juce::Value
 * that valueTreeRedirected points at each new tree.
 */
#include "processor/PresetManager.h"

#include "processor/ParameterTreeXml.h"
#include "processor/PresetFolders.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

namespace Service
{
namespace
{
const juce::String userPresetsCategory = "User Presets";

juce::String presetFileName (const juce::String& name)
{
    return name + "." + presetFileExtension;
}

juce::String presetFileWildcard()
{
    return "*." + presetFileExtension;
}

/** Listing order: case-insensitive, ties broken case-sensitively, so that
    every file system gives the same listing.
*/
bool comesBefore (const juce::String& a, const juce::String& b)
{
    const auto ignoringCase = a.compareIgnoreCase (b);
    // Example: "abc" and "ABC" are equal ignoring case, so the case-sensitive compare decides; 'A'
    // sorts below 'a', so "ABC" comes first.
    return ignoringCase != 0 ? ignoringCase < 0 : a.compare (b) < 0;
}

void sortNames (juce::StringArray& names)
{
    std::sort (names.begin(), names.end(), comesBefore);
}

void sortFiles (juce::Array<juce::File>& files)
{
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        return comesBefore (a.getFileName(), b.getFileName());
    });
}

/** Adds every entry below the folder, at any depth, whose name matches the
    wildcard. Each real folder is searched once, so linked folders never lead
    round in a circle.
*/
void findEntriesRecursively (const juce::File& folder,
                             const juce::String& wildcard,
                             std::set<std::filesystem::path>& searchedFolders,
                             juce::Array<juce::File>& found)
{
    std::error_code error;
    // canonical resolves links and "..", so two paths to one folder compare equal in the set; a
    // folder that cannot be resolved is skipped together with everything below it.
    const auto realFolder = std::filesystem::canonical (std::filesystem::u8path (folder.getFullPathName().toStdString()), error);

    if (error || ! searchedFolders.insert (realFolder).second)
        return;

    // findFilesAndDirectories means a folder whose own name matches the wildcard is listed as an
    // entry too.
    found.addArray (folder.findChildFiles (juce::File::findFilesAndDirectories, false, wildcard));

    for (const auto& subfolder : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        findEntriesRecursively (subfolder, wildcard, searchedFolders, found);
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree, const juce::File& folder)
    : valueTreeState (parameterTree),
      presetsFolder (folder)
{
    // Prints the folder to standard output on every construction.
    std::cout << "defaultDirectory: " << presetsFolder.getFullPathName().toStdString() << std::endl;

    if (! presetsFolder.exists())
        presetsFolder.createDirectory();

    // Registered so that valueTreeRedirected runs when the state is replaced; the destructor
    // removes it so the tree never calls into a destroyed manager.
    valueTreeState.state.addListener (this);
    currentPreset.referTo (valueTreeState.state.getPropertyAsValue (presetNameProperty, nullptr));
}

PresetManager::~PresetManager()
{
    valueTreeState.state.removeListener (this);
}

void PresetManager::valueTreeRedirected (juce::ValueTree& tree)
{
    // Without this, after replaceState the Value would still read and write the old tree's
    // property.
    currentPreset.referTo (tree.getPropertyAsValue (presetNameProperty, nullptr));
}

bool PresetManager::isUsableName (const juce::String& name) const
{
    // A name must name a file directly inside its folder: no separators, no
    // "." or "..", and nothing the file system reads as an absolute path.
    if (name.isEmpty() || name.containsAnyOf ("/\\") || name == "." || name == "..")
        return false;

    // Even a name without separators is rejected if getChildFile resolves it outside the user
    // folder.
    return getUserPresetsFolder().getChildFile (presetFileName (name)).getParentDirectory() == getUserPresetsFolder();
}

juce::File PresetManager::getUserPresetsFolder() const
{
    return presetsFolder.getChildFile (userPresetsCategory);
}

juce::File PresetManager::getFactoryPresetsFolder() const
{
    return presetsFolder.getChildFile ("Factory Presets");
}

void PresetManager::savePreset (const juce::String& name)
{
    if (! isUsableName (name))
        return;

    // The file carries its own name; the tree takes it only once the file is written.
    auto copy = valueTreeState.copyState();
    copy.setProperty (presetNameProperty, name, nullptr);
    const auto xml = copy.createXml();

    const auto folder = getUserPresetsFolder();

    // An existing folder counts as success; only a folder that cannot be made stops the save.
    if (! folder.createDirectory())
        return;

    // writeTo replaces an existing file of that name; the name is stored in the tree only after a
    // successful write.
    if (xml != nullptr && xml->writeTo (folder.getChildFile (presetFileName (name))))
        currentPreset = name;
}

void PresetManager::deletePreset (const juce::String& name)
{
    if (! isUsableName (name))
        return;

    const auto file = getUserPresetsFolder().getChildFile (presetFileName (name));

    // The current name is cleared after any successful deletion, whether or not that preset was
    // the current one.
    if (file.existsAsFile() && file.deleteFile())
        currentPreset = juce::String();
}

void PresetManager::loadPreset (const juce::String& name)
{
    if (! isUsableName (name))
        return;

    const auto listing = getAllPresets();
    const auto found = listing.categories.find (name);
    // An unlisted name gets an empty category and is looked for below the factory folder.
    const auto category = found != listing.categories.end() ? found->second : juce::String();

    const auto base = category == userPresetsCategory ? presetsFolder : getFactoryPresetsFolder();
    // Example: category "Halls" gives presetsFolder/Factory Presets/Halls/name.zelpreset; "User
    // Presets" gives presetsFolder/User Presets/name.zelpreset.
    const auto file = base.getChildFile (category).getChildFile (presetFileName (name));

    if (! file.existsAsFile())
        return;

    // Parsed from the text, so that the parser never reads other files; text
    // that is not UTF-8 reads as Windows-1252.
    const auto xml = parseXmlText (file.loadFileAsString());

    if (xml == nullptr)
        return;

    // A root element whose tag is not the tree's type yields an invalid tree, and the state is
    // left untouched.
    const auto tree = parameterTreeFromXml (*xml, valueTreeState.state.getType());

    if (! tree.isValid())
        return;

    // replaceState redirects the Value first, so the assignment below writes the name into the new
    // tree.
    valueTreeState.replaceState (tree);
    currentPreset = name;
}

PresetList PresetManager::getUserPresets() const
{
    PresetList list;

    // Not recursive: only files directly inside the user folder are listed.
    for (const auto& file : getUserPresetsFolder().findChildFiles (juce::File::findFiles, false, presetFileWildcard()))
    {
        const auto name = file.getFileNameWithoutExtension();
        list.names.add (name);
        list.categories[name] = userPresetsCategory;
    }

    sortNames (list.names);
    return list;
}

PresetList PresetManager::getFactoryPresets() const
{
    PresetList list;
    // Names are re-sorted at the end, so the folder order only decides which category a name found
    // in two folders keeps: the later folder overwrites the map entry.
    auto categoryFolders = getFactoryPresetsFolder().findChildFiles (juce::File::findDirectories, false, "*");
    sortFiles (categoryFolders);

    for (const auto& categoryFolder : categoryFolders)
    {
        const auto category = categoryFolder.getFileName();

        // Skipped so that no factory entry is labelled with the user category, which loadPreset
        // would resolve to the user folder.
        if (category == userPresetsCategory)
            continue;

        // A fresh set for each category, so a folder reachable from two categories is searched
        // under both.
        std::set<std::filesystem::path> searchedFolders;
        juce::Array<juce::File> entries;
        findEntriesRecursively (categoryFolder, presetFileWildcard(), searchedFolders, entries);

        for (const auto& entry : entries)
        {
            const auto name = entry.getFileNameWithoutExtension();
            list.names.add (name);
            list.categories[name] = category;
        }
    }

    sortNames (list.names);
    return list;
}

PresetList PresetManager::getAllPresets() const
{
    auto all = getUserPresets();
    const auto factory = getFactoryPresets();

    for (const auto& name : factory.names)
    {
        // at() cannot throw, because every factory name was inserted into that map; a factory name
        // that equals a user name takes over its category, so loading it opens the factory file.
        all.categories[name] = factory.categories.at (name);
        all.names.add (name);
    }

    return all;
}

juce::String PresetManager::getCurrentPreset() const
{
    // Empty while no preset has been saved or loaded.
    return currentPreset.getValue().toString();
}
} // namespace Service
