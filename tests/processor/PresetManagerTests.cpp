/*
 * Tests Service::PresetManager over a SmallParameterTree inside a scratch copy of the "Vantrel
 * Effects/Zelvor Plate/Presets" folder, covering saving, loading, deleting, listing and refusing
 * names. The fixture builds the manager in its constructor and keeps whatever it printed, so one
 * test can check that output. User presets are flat .zelpreset files in "User Presets". Factory
 * presets sit in category folders under "Factory Presets", are found recursively and take their
 * category from the first folder level. The current preset name is read from and written to the
 * tree's "presetName" property, so replacing the tree state or deleting a preset changes it.
 */
#include "processor/PresetManager.h"
#include "SmallParameterTree.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
class PresetManagerTest : public ::testing::Test
{
protected:
    // The manager prints its folder on construction. Stdout is captured around it and the text is
    // stored, so ConstructionPrintsTheFolderAndCreatesIt can compare it exactly.
    PresetManagerTest()
    {
        ::testing::internal::CaptureStdout();
        manager = std::make_unique<Service::PresetManager> (processor.tree, presetsFolder());
        constructorOutput = ::testing::internal::GetCapturedStdout();
    }

    juce::File presetsFolder() const { return scratch.folder.getChildFile ("Vantrel Effects/Zelvor Plate/Presets"); }
    juce::File userFolder() const { return presetsFolder().getChildFile ("User Presets"); }
    juce::File factoryFolder() const { return presetsFolder().getChildFile ("Factory Presets"); }

    /** Writes a preset file with the given root tag, preset name and values. */
    static void writePreset (const juce::File& file,
                             const juce::String& storedName,
                             std::initializer_list<std::pair<const char*, const char*>> values,
                             const juce::String& rootTag = "Parameters")
    {
        // Writes an XML declaration and then the root element with presetName and version 1.1.9,
        // followed by one PARAM element per pair. rootTag can be changed to test which root names
        // load. Its ASSERTs end only this helper on failure, not the calling test.
        juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + " presetName=\"" + storedName
                          + "\" version=\"1.1.9\">\n";

        for (const auto& [id, value] : values)
            text << "  <PARAM id=\"" << id << "\" value=\"" << value << "\"/>\n";

        text << "</" << rootTag << ">\n";
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    // Maps a preset name to its file path; the ".zelpreset" suffix is 10 characters, which the
    // escape test below relies on.
    juce::File preset (const juce::File& folder, const juce::String& name) const
    {
        return folder.getChildFile (name + ".zelpreset");
    }

    ScratchFolder scratch;
    SmallParameterTree processor;
    std::unique_ptr<Service::PresetManager> manager;
    std::string constructorOutput;
};

TEST_F (PresetManagerTest, ConstructionPrintsTheFolderAndCreatesIt)
{
    // Construction must print exactly one "defaultDirectory: " line and create only the top
    // presets folder. The user and factory subfolders appear only when they are first written.
    EXPECT_EQ (constructorOutput, "defaultDirectory: " + presetsFolder().getFullPathName().toStdString() + "\n");
    EXPECT_TRUE (presetsFolder().isDirectory());
    EXPECT_FALSE (userFolder().exists());
    EXPECT_FALSE (factoryFolder().exists());
    EXPECT_EQ (manager->getCurrentPreset(), "");
}

TEST_F (PresetManagerTest, SavedFileUsesCrLfAndWrapsLongAttributeLines)
{
    processor.setValue (ParameterIds::decay, 0.25f);
    manager->savePreset ("Warm");

    // The file is written with CRLF line endings and a blank line after the declaration. Only
    // decay was changed, so highCut and mix keep their defaults. Mix is stored as the double value
    // of the float 0.333f, hence 0.3330000042915344.
    EXPECT_EQ (preset (userFolder(), "Warm").loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<Parameters presetName=\"Warm\" version=\"1.1.9\">\r\n"
               "  <PARAM id=\"decay\" value=\"0.25\"/>\r\n"
               "  <PARAM id=\"highCut\" value=\"10000.0\"/>\r\n"
               "  <PARAM id=\"mix\" value=\"0.3330000042915344\"/>\r\n"
               "</Parameters>\r\n");
    EXPECT_EQ (manager->getCurrentPreset(), "Warm");
    EXPECT_EQ (processor.tree.state["presetName"].toString(), "Warm");

    // " presetName=..." takes more than 60 characters, so "version" starts a
    // new line indented to the column after the element's name.
    const juce::String longName ("A rather long preset name that fills the whole line");
    manager->savePreset (longName);
    const auto lines = juce::StringArray::fromTokens (preset (userFolder(), longName).loadFileAsString(), "\n", "");
    EXPECT_EQ (lines[2], "<Parameters presetName=\"" + longName + "\"\r");
    // The continuation is indented by 11 spaces, the length of "<Parameters", and then the
    // attribute's own leading space follows.
    EXPECT_EQ (lines[3], juce::String::repeatedString (" ", 11) + " version=\"1.1.9\">\r");
}

TEST_F (PresetManagerTest, SavingReplacesAnExistingPresetAndCreatesTheUserFolder)
{
    // Removing the whole presets folder shows that savePreset creates every missing level, not
    // only "User Presets".
    presetsFolder().deleteRecursively();
    manager->savePreset ("Bright");
    ASSERT_TRUE (preset (userFolder(), "Bright").existsAsFile());

    processor.setValue (ParameterIds::mix, 0.9f);
    manager->savePreset ("Bright");

    const auto xml = juce::XmlDocument::parse (preset (userFolder(), "Bright"));
    ASSERT_NE (xml, nullptr);
    EXPECT_FLOAT_EQ (static_cast<float> (xml->getChildByAttribute ("id", ParameterIds::mix)->getDoubleAttribute ("value")), 0.9f);
    // Saving the same name twice replaces the file in place, so the listing holds "Bright" just
    // once.
    EXPECT_EQ (manager->getUserPresets().names, juce::StringArray ("Bright"));
}

TEST_F (PresetManagerTest, FailedSaveKeepsTheCurrentName)
{
    manager->savePreset ("First");
    ASSERT_EQ (manager->getCurrentPreset(), "First");

    // A folder that is not empty where the file should go makes the write fail.
    ASSERT_TRUE (preset (userFolder(), "Blocked").getChildFile ("inside").create().wasOk());
    // Both failures below must leave the current name and the tree's presetName as "First". A name
    // may change only after its file has been written.
    manager->savePreset ("Blocked");
    EXPECT_EQ (manager->getCurrentPreset(), "First");

    // So does a file where the user folder should be.
    ASSERT_TRUE (userFolder().deleteRecursively());
    ASSERT_TRUE (userFolder().create().wasOk());
    manager->savePreset ("Second");
    EXPECT_EQ (manager->getCurrentPreset(), "First");
    EXPECT_EQ (processor.tree.state["presetName"].toString(), "First");
}

TEST_F (PresetManagerTest, NamesThatLeaveTheFolderAreRefused)
{
    const auto outside = scratch.folder.getChildFile ("outside.zelpreset");
    writePreset (outside, "outside", { { ParameterIds::mix, "0.9" } });
    const auto before = outside.loadFileAsString();

    // Each entry is an empty name, a dot name, a relative climb, a path separator of either kind,
    // a home shortcut or the absolute path of the outside file minus its 10-character ".zelpreset"
    // suffix. Every one must be refused by save, load and delete.
    const juce::StringArray names { "", "..", ".", "../outside", "../../../../outside", "sub/name", "sub\\name",
                                    "~outside", outside.getFullPathName().dropLastCharacters (10) };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name.toStdString());
        manager->savePreset (name);
        manager->loadPreset (name);
        manager->deletePreset (name);

        EXPECT_EQ (manager->getCurrentPreset(), "");
        EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.333f);
        EXPECT_EQ (outside.loadFileAsString(), before);
        // The user folder never appears, so not even a failed save created it, and the file
        // outside the presets folder is unchanged.
        EXPECT_FALSE (userFolder().exists());
    }
}

TEST_F (PresetManagerTest, DeletingAUserPresetClearsTheCurrentName)
{
    manager->savePreset ("One");
    manager->savePreset ("Two");
    ASSERT_EQ (manager->getCurrentPreset(), "Two");

    // Deleting a missing name, or a directory that carries the preset suffix, changes nothing.
    manager->deletePreset ("Missing");
    EXPECT_EQ (manager->getCurrentPreset(), "Two");

    ASSERT_TRUE (preset (userFolder(), "Folder").createDirectory().wasOk());
    manager->deletePreset ("Folder");
    EXPECT_TRUE (preset (userFolder(), "Folder").isDirectory());
    EXPECT_EQ (manager->getCurrentPreset(), "Two");

    // Deleting "One" clears the current name even though "Two" was current.
    manager->deletePreset ("One");
    EXPECT_FALSE (preset (userFolder(), "One").exists());
    EXPECT_EQ (manager->getCurrentPreset(), "");

    // deletePreset removes only user files, so a factory preset of the same name survives.
    writePreset (preset (factoryFolder().getChildFile ("Halls"), "Two"), "Two", {});
    manager->deletePreset ("Two");
    EXPECT_TRUE (preset (factoryFolder().getChildFile ("Halls"), "Two").existsAsFile());
    EXPECT_FALSE (preset (userFolder(), "Two").exists());
}

TEST_F (PresetManagerTest, ListingsAreSortedAndCategorised)
{
    EXPECT_TRUE (manager->getAllPresets().names.isEmpty());

    // ".hidden" starts with a dot but is still listed. The expected order puts "Alpha" before
    // "alpha" and leaves "beta" before "Gamma", so the sort ignores case apart from ties.
    for (const auto* name : { "beta", "Alpha", "alpha", ".hidden", "Gamma" })
        writePreset (preset (userFolder(), name), name, {});

    ASSERT_TRUE (userFolder().getChildFile ("notes.txt").replaceWithText ("not a preset"));
    ASSERT_TRUE (preset (userFolder(), "Folder").createDirectory().wasOk());
    // A preset in a subfolder of "User Presets" is not listed, so the user listing is flat. Other
    // files such as "notes.txt" and a directory named "Folder.zelpreset" are skipped as well.
    writePreset (preset (userFolder().getChildFile ("Nested"), "Deep user"), "", {});

    const auto halls = factoryFolder().getChildFile ("Halls");
    writePreset (preset (halls, "Cathedral"), "", {});
    writePreset (preset (halls.getChildFile ("Large"), "Arena"), "", {});
    ASSERT_TRUE (preset (halls, "Bundle").createDirectory().wasOk());
    writePreset (preset (factoryFolder().getChildFile ("Rooms"), "alpha"), "", {});
    // In the factory listing, "Arena" in Halls/Large is found with category "Halls", and the
    // directory "Bundle.zelpreset" is listed. A "User Presets" category inside the factory folder
    // and a file lying loose in "Factory Presets" are not listed.
    writePreset (preset (factoryFolder().getChildFile ("User Presets"), "Hidden category"), "", {});
    writePreset (preset (factoryFolder(), "Loose"), "", {});

    const auto user = manager->getUserPresets();
    EXPECT_EQ (user.names, juce::StringArray ({ ".hidden", "Alpha", "alpha", "beta", "Gamma" }));

    for (const auto& name : user.names)
        EXPECT_EQ (user.categories.at (name), "User Presets");

    const auto factory = manager->getFactoryPresets();
    EXPECT_EQ (factory.names, juce::StringArray ({ "alpha", "Arena", "Bundle", "Cathedral" }));
    EXPECT_EQ (factory.categories.at ("Arena"), "Halls");
    EXPECT_EQ (factory.categories.at ("Bundle"), "Halls");
    EXPECT_EQ (factory.categories.at ("alpha"), "Rooms");

    // The combined listing is the user names followed by the factory names. Categories are keyed
    // by name alone, so the factory "alpha" overwrites the user entry and maps to "Rooms".
    const auto all = manager->getAllPresets();
    EXPECT_EQ (all.names,
               juce::StringArray ({ ".hidden", "Alpha", "alpha", "beta", "Gamma", "alpha", "Arena", "Bundle", "Cathedral" }));
    EXPECT_EQ (all.categories.at ("alpha"), "Rooms");
    EXPECT_EQ (all.categories.at ("Alpha"), "User Presets");
}

TEST_F (PresetManagerTest, FactorySearchDoesNotFollowLinkCycles)
{
    const auto halls = factoryFolder().getChildFile ("Halls");
    writePreset (preset (halls, "Cathedral"), "", {});
    writePreset (preset (halls.getChildFile ("Large"), "Arena"), "", {});
    // Two links form cycles: one inside Large that points back to Halls, and one inside Halls that
    // points at the factory root. The listing must finish and still name each real preset once.
    ASSERT_TRUE (halls.createSymbolicLink (halls.getChildFile ("Large/loop"), true));
    ASSERT_TRUE (factoryFolder().createSymbolicLink (halls.getChildFile ("up"), true));

    EXPECT_EQ (manager->getFactoryPresets().names.joinIntoString (","), "Arena,Cathedral");
}

TEST_F (PresetManagerTest, LoadingTakesTheListedNameAndFollowsTheCategory)
{
    // The user file stores a different presetName. The name shown after loading must be the one
    // the file is listed under.
    writePreset (preset (userFolder(), "Mine"), "Stored elsewhere", { { ParameterIds::mix, "0.1" }, { ParameterIds::decay, "0.2" }, { ParameterIds::highCut, "5000" } });
    writePreset (preset (factoryFolder().getChildFile ("Halls"), "Mine"), "Factory", { { ParameterIds::mix, "0.7" } });
    writePreset (preset (factoryFolder().getChildFile ("Halls"), "Cathedral"), "Cathedral", { { ParameterIds::mix, "0.6" } });

    manager->loadPreset ("Cathedral");
    EXPECT_EQ (manager->getCurrentPreset(), "Cathedral");
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.6f);

    // The same name in both folders loads the factory file.
    manager->loadPreset ("Mine");
    EXPECT_EQ (manager->getCurrentPreset(), "Mine");
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.7f);

    ASSERT_TRUE (preset (factoryFolder().getChildFile ("Halls"), "Mine").deleteFile());
    // With the factory file gone, the name resolves to the user file. All three stored values are
    // applied, and the tree's presetName is set to the listed name.
    manager->loadPreset ("Mine");
    EXPECT_EQ (processor.tree.state["presetName"].toString(), "Mine");
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.1f);
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::decay), 0.2f);
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::highCut), 5000.0f);

    // A name that no listing holds is looked for directly in "Factory Presets".
    writePreset (preset (factoryFolder(), "Loose"), "Loose", { { ParameterIds::mix, "0.4" } });
    manager->loadPreset ("Loose");
    EXPECT_EQ (manager->getCurrentPreset(), "Loose");
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.4f);
}

// Arena is listed under "Halls" but its file lies in Halls/Large, so loading it looks in Halls and
// finds nothing. Bundle is a directory, and Unknown does not exist. Each load must keep "Current"
// and mix at 0.333.
TEST_F (PresetManagerTest, ListedPresetsThatAreNoFilesInTheirCategoryLoadNothing)
{
    const auto halls = factoryFolder().getChildFile ("Halls");
    writePreset (preset (halls.getChildFile ("Large"), "Arena"), "Arena", { { ParameterIds::mix, "0.9" } });
    ASSERT_TRUE (preset (halls, "Bundle").createDirectory().wasOk());
    manager->savePreset ("Current");

    for (const auto* name : { "Arena", "Bundle", "Unknown" })
    {
        manager->loadPreset (name);
        EXPECT_EQ (manager->getCurrentPreset(), "Current");
        EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.333f);
    }
}

TEST_F (PresetManagerTest, LoadingRefusesFilesThatAreNoParameterTree)
{
    manager->savePreset ("Current");
    processor.setValue (ParameterIds::mix, 0.25f);

    // Covers text that is not XML, an empty file, an unclosed root element and a root tag other
    // than "Parameters"; each one must be refused.
    const std::pair<const char*, const char*> cases[] = {
        { "Not XML", "this is not XML" },
        { "Empty", "" },
        { "Broken", "<Parameters presetName=\"x\"><PARAM id=\"mix\" value=\"0.9\"/>" },
        { "Other root", "<Settings><PARAM id=\"mix\" value=\"0.9\"/></Settings>" },
    };

    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (preset (userFolder(), name).replaceWithText (text));
        manager->loadPreset (name);
        EXPECT_EQ (manager->getCurrentPreset(), "Current");
        EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.25f);
        // A refused load must not swap in the file's tree, so the state type stays "Parameters".
        EXPECT_EQ (processor.tree.state.getType().toString(), "Parameters");
    }
}

TEST_F (PresetManagerTest, LoadingResetsMissingAndNonFiniteValuesToDefaults)
{
    processor.setValue (ParameterIds::mix, 0.9f);
    processor.setValue (ParameterIds::decay, 0.9f);
    processor.setValue (ParameterIds::highCut, 400.0f);

    // The root tag is written as "PARAMETERS" and this file still loads. A nan mix and an inf
    // decay fall back to 0.333 and 0.5, and the missing highCut to 10000, instead of keeping the
    // values set above.
    writePreset (preset (userFolder(), "Partial"), "Partial", { { ParameterIds::mix, "nan" }, { ParameterIds::decay, "inf" } }, "PARAMETERS");
    manager->loadPreset ("Partial");

    EXPECT_EQ (manager->getCurrentPreset(), "Partial");
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::mix), 0.333f);
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::decay), 0.5f);
    EXPECT_FLOAT_EQ (processor.value (ParameterIds::highCut), 10000.0f);
    // Three children, one PARAM per parameter of the small tree, so a missing value is added back.
    EXPECT_EQ (processor.tree.copyState().getNumChildren(), 3);
}

TEST_F (PresetManagerTest, CurrentNameFollowsAReplacedTree)
{
    manager->savePreset ("Saved");
    auto restored = processor.tree.copyState();
    restored.setProperty ("presetName", "From host", nullptr);
    // getCurrentPreset reads the tree's presetName, so a state restored by the host changes the
    // name with no call to the manager.
    processor.tree.replaceState (restored);
    EXPECT_EQ (manager->getCurrentPreset(), "From host");

    // Deleting any user preset clears presetName in the tree itself, even though "From host" and
    // not "Saved" was current.
    manager->deletePreset ("Saved");
    EXPECT_EQ (processor.tree.state["presetName"].toString(), "");
}
} // namespace
