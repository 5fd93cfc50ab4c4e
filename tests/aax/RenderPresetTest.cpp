// Presets in the run command: the plug-in's controls chunk saved after the
// settings, restored into a fresh run before its own settings, and refused
// whole when the file is not such a preset or is damaged.

#include "PresetFiles.h"
#include "RenderCommandSupport.h"
#include "SameSamples.h"

#include <cstring>
#include <functional>

namespace
{
// The five settings every saving run uses; the loaded run's log is later checked for three of
// them, and the override cases change only wetKnobValue on top of them.
const std::string settings = "--set wetKnobValue=40 --set reverbTimeKnob=0.3 --set hpfFrequency=500 "
                             "--set preDelayKnobValue=20 --set modulationAmp=9";

class RenderPreset : public RenderCommand
{
protected:
    void SetUp() override
    {
        RenderCommand::SetUp();
        // Each test renders from this input, written fresh after the base setup so every run reads
        // the same samples.
        WriteWav (Path ("in.wav"), 2, 48000.0, 2048);
    }

    // Renders the input with the arguments into `output`.
    Outcome Render (const std::string& arguments, const char* output)
    {
        // Every run gets the same 0.5 tail, so the outputs of different runs have equal lengths
        // and can be compared sample by sample.
        return RunRenderer ("--input " + Quoted ("in.wav") + " --output " + Quoted (output) + " --tail 0.5 " + arguments);
    }
};
} // namespace

TEST_F (RenderPreset, ALoadedPresetRendersAsTheRunThatSavedItAndSetOptionsApplyAfterIt)
{
    const auto saved = Render (settings + " --save-preset " + Quoted ("p.preset"), "saved.wav");
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    EXPECT_NE (saved.output.find ("Preset saved: "), std::string::npos) << saved.output;

    juce::MemoryBlock bytes;
    ASSERT_TRUE (Path ("p.preset").loadFileAsData (bytes));
    const std::string file (static_cast<const char*> (bytes.getData()), bytes.getSize());
    // The saved file is searched as raw text for the chunk's name, which must survive the save.
    EXPECT_NE (file.find ("Complete Controls State"), std::string::npos) << "the chunk's name is kept";

    const auto loaded = Render ("--load-preset " + Quoted ("p.preset"), "loaded.wav");
    ASSERT_EQ (loaded.exitCode, 0) << loaded.output;
    for (const char* line : { "Preset loaded: ", "wetKnobValue = 40", "reverbTimeKnob = 0.3", "modulationAmp = 9" })
        EXPECT_NE (loaded.output.find (line), std::string::npos) << line << " missing from:\n" << loaded.output;
    // Same samples show that loading the preset alone restores every setting the saving run
    // applied.
    EXPECT_TRUE (SameSamples (ReadWav (Path ("loaded.wav")), ReadWav (Path ("saved.wav"))))
        << "the loaded preset does not sound as the run that saved it";

    // --set after the preset, whatever their order on the command line.
    const auto overridden = Render ("--set wetKnobValue=10 --load-preset " + Quoted ("p.preset"), "overridden.wav");
    // The direct run applies the same settings with wetKnobValue=10 last, so if it matches the
    // overridden run, --set was applied after the preset even though it came first on the command
    // line.
    const auto direct = Render (settings + " --set wetKnobValue=10", "direct.wav");
    ASSERT_EQ (overridden.exitCode, 0) << overridden.output;
    ASSERT_EQ (direct.exitCode, 0) << direct.output;
    EXPECT_TRUE (SameSamples (ReadWav (Path ("overridden.wav")), ReadWav (Path ("direct.wav"))));
    // The override must also differ from the saved render; otherwise the match with the direct run
    // would prove nothing.
    EXPECT_FALSE (SameSamples (ReadWav (Path ("overridden.wav")), ReadWav (Path ("saved.wav"))));

    // Loaded, changed and saved back over itself.
    const auto resaved = Render ("--load-preset " + Quoted ("p.preset") + " --set wetKnobValue=10 --save-preset "
                                 + Quoted ("p.preset"), "resaved.wav");
    ASSERT_EQ (resaved.exitCode, 0) << resaved.output;
    const auto reloaded = Render ("--load-preset " + Quoted ("p.preset"), "reloaded.wav");
    ASSERT_EQ (reloaded.exitCode, 0) << reloaded.output;
    // The resaved preset must now hold wetKnobValue=10, so it sounds like the direct run and no
    // longer like the original.
    EXPECT_TRUE (SameSamples (ReadWav (Path ("reloaded.wav")), ReadWav (Path ("direct.wav"))));
}

TEST_F (RenderPreset, RefusesFilesThatAreNoPresetOrAreDamagedAndRendersNothing)
{
    ASSERT_EQ (Render (settings + " --save-preset " + Quoted ("p.preset"), "saved.wav").exitCode, 0);
    juce::MemoryBlock good;
    ASSERT_TRUE (Path ("p.preset").loadFileAsData (good));
    // The good preset is parsed once here, and the rewritten cases below start from its effect ID,
    // chunk ID, name and contents.
    const auto valid = ReadPresetFile (Path ("p.preset").getFullPathName().toStdString());

    // A preset rewritten whole, so that its checksum holds.
    const auto rewritten = [&] (const std::function<void (Preset&)>& change) {
        return [=] (const juce::File& file) {
            Preset preset { valid.effectID, HostChunk::WithData (valid.chunk.Record()->chunkID, valid.chunk.Contents()) };
            // The chunk is rebuilt from its ID and contents only, so the saved name is copied in
            // separately before the change is made.
            std::memcpy (preset.chunk.Record()->name, valid.chunk.Record()->name, sizeof (valid.chunk.Record()->name));
            change (preset);
            const auto written = PresetFileBytes (preset);
            file.replaceWithData (written.getData(), written.getSize());
        };
    };
    // Unlike rewritten, these cases edit the saved bytes in place, so the checksum is not
    // recomputed and any change in content shows as damage.
    const auto bytes = [&] (const std::function<void (juce::MemoryBlock&)>& change) {
        return [=] (const juce::File& file) {
            auto copy = good;
            change (copy);
            file.replaceWithData (copy.getData(), copy.getSize());
        };
    };

    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        const char* message;
    };
    // Each case builds a bad file and names the text that must appear in the refusal, which tells
    // the cases apart.
    const Case cases[] = {
        { "a WAV file", [&] (const juce::File& f) { Path ("in.wav").copyFileTo (f); }, "is no preset saved with --save-preset" },
        { "an empty file", [] (const juce::File& f) { f.replaceWithText (""); }, "is no preset saved with --save-preset" },
        { "cut short", bytes ([] (juce::MemoryBlock& b) { b.setSize (b.getSize() - 9); }), "the preset is damaged (it ends early)" },
        { "one bit of a value flipped", bytes ([] (juce::MemoryBlock& b) { b[b.getSize() - 20] ^= 0x10; }),
          "the preset is damaged (its checksum does not match)" },
        { "bytes after its end", bytes ([] (juce::MemoryBlock& b) { b.append ("x", 1); }),
          "the preset is damaged (its checksum does not match)" },
        { "a later format", bytes ([] (juce::MemoryBlock& b) { b[11] = 2; }), "is a preset of format 2" },
        { "another effect's", rewritten ([] (Preset& p) { p.effectID = "com.example.other"; }),
          "the preset is one of \"com.example.other\", not of \"com.tamsel.velmora\"" },
        { "a chunk the plug-in does not keep", rewritten ([] (Preset& p) { p.chunk.Record()->chunkID = 0x61626364; }),
          "the preset holds a chunk 'abcd', which the plug-in does not keep" },
        { "controls the plug-in cannot read", rewritten ([] (Preset& p) { p.chunk.Data()[0] = 0; }),
          "the plug-in refused the preset" },
    };

    for (const auto& c : cases)
    {
        // Every case overwrites the same file, so no case can see a file left by an earlier one.
        const auto file = Path ("bad.preset");
        c.make (file);
        const auto outcome = Render ("--load-preset " + Quoted ("bad.preset"), "out.wav");
        // Exit code 2 marks a refused input, and the absent output shows the refusal happens
        // before any rendering.
        EXPECT_EQ (outcome.exitCode, 2) << c.what << ":\n" << outcome.output;
        EXPECT_NE (outcome.output.find (c.message), std::string::npos) << c.what << ":\n" << outcome.output;
        EXPECT_FALSE (Path ("out.wav").exists()) << c.what << ": rendered all the same";
    }

    // A bad setting after a good preset is the setting's fault alone.
    const auto badSetting = Render ("--load-preset " + Quoted ("p.preset") + " --set wet=1", "out.wav");
    // The preset loads cleanly here, so the error must name only the unknown parameter.
    EXPECT_EQ (badSetting.exitCode, 2);
    EXPECT_NE (badSetting.output.find ("error: unknown parameter \"wet\""), std::string::npos) << badSetting.output;

    const auto missing = Render ("--load-preset " + Quoted ("missing.preset"), "out.wav");
    EXPECT_EQ (missing.exitCode, 2);
    // A missing preset file gets its own message with the file's name, apart from the damaged and
    // foreign cases above.
    EXPECT_NE (missing.output.find ("missing.preset: no such file"), std::string::npos) << missing.output;
}
