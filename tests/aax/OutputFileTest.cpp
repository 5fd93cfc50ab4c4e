// A file the run command writes: checked before the render, and nothing on
// disk until it is written whole.

#include "OutputFile.h"

#include <gtest/gtest.h>

TEST (OutputFile, LeavesNothingOnDiskUntilItIsWritten)
{
    const juce::TemporaryFile folder { juce::String ("output-file-test") };
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto target = folder.getFile().getChildFile ("out.wav");

    {
        OutputFile file (target.getFullPathName().toStdString(), {});
        // A render stopped now, by a signal or a crash, must leave no stray file behind.
        EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0)
            << "a file was made before the render ended";

        file.Write (juce::MemoryBlock ("data", 4));
    }

    EXPECT_EQ (target.loadFileAsString(), "data");
    EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    folder.getFile().deleteRecursively();
}
