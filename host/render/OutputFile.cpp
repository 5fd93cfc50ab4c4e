#include "OutputFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

namespace
{
bool IsFile (const struct stat& info, const std::string& path)
{
    struct stat other {};
    return ::stat (path.c_str(), &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
}
} // namespace

OutputFile::OutputFile (const std::string& pathGiven, const std::vector<FileRead>& filesRead)
    : path (pathGiven),
      target (FileAt (pathGiven))
{
    const auto name = target.getFullPathName().toStdString();
    struct stat info {};
    if (::stat (name.c_str(), &info) == 0)
    {
        if (S_ISDIR (info.st_mode))
            Refuse ("is a folder");
        if (! S_ISREG (info.st_mode))
            Refuse ("is not a regular file (a device, pipe or socket); give the name of a file to write");
        // The same file by any name: another path, a link, a hard link.
        for (const auto& read : filesRead)
            if (IsFile (info, FileAt (read.path).getFullPathName().toStdString()))
                Refuse ("is " + read.role + "; give another name for the output");

        if (char* const resolved = ::realpath (name.c_str(), nullptr))
        {
            target = juce::File (juce::String::fromUTF8 (resolved));
            std::free (resolved);
        }
    }
    else if (::lstat (name.c_str(), &info) == 0 && S_ISLNK (info.st_mode))
        Refuse ("is a link to a file that does not exist");

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        Refuse ("cannot be written: there is no folder " + folder.getFullPathName().toStdString());

    temporary = std::make_unique<juce::TemporaryFile> (target);
    stream = std::make_unique<juce::FileOutputStream> (temporary->getFile());
    if (stream->failedToOpen())
        Refuse ("cannot be written: " + stream->getStatus().getErrorMessage().toStdString());
}

OutputFile::~OutputFile() = default;

void OutputFile::Refuse (const std::string& why) const
{
    throw std::runtime_error (path + ": " + why);
}

void OutputFile::Write (const std::function<bool (std::unique_ptr<juce::FileOutputStream>&)>& write)
{
    if (temporary == nullptr)
        Refuse ("is written once only");

    bool written = write (stream);
    if (stream != nullptr)
    {
        stream->flush();
        written = written && stream->getStatus().wasOk();
        stream.reset();
    }

    const bool moved = written && temporary->overwriteTargetFileWithTemporary();
    temporary.reset();
    if (! moved)
        Refuse ("cannot be written");
}

void OutputFile::Write (const juce::MemoryBlock& bytes)
{
    Write ([&bytes] (std::unique_ptr<juce::FileOutputStream>& out) { return out->write (bytes.getData(), bytes.getSize()); });
}

void WriteWav (OutputFile& file, const AudioClip& clip)
{
    file.Write ([&clip] (std::unique_ptr<juce::FileOutputStream>& stream)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), clip.sampleRate, unsigned (clip.samples.getNumChannels()), 32, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release(); // the writer owns it now, and closes it as it goes

        return writer->writeFromAudioSampleBuffer (clip.samples, 0, clip.samples.getNumSamples());
    });
}
