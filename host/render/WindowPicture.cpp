#include "WindowPicture.h"

#include <X11/Xutil.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
// The 8-bit value of one colour channel of a pixel, from its mask.
juce::uint8 Channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const auto maximum = mask >> shift;
    return juce::uint8 (((pixel & mask) >> shift) * 255 / maximum);
}
} // namespace

juce::Image PictureOf (Display* display, Window window)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    const auto destroy = [] (XImage* i) { XDestroyImage (i); };
    std::unique_ptr<XImage, decltype (destroy)> image (
        XGetImage (display, window, 0, 0, unsigned (attributes.width), unsigned (attributes.height), AllPlanes, ZPixmap),
        destroy);
    if (image == nullptr)
        return {};

    juce::Image picture (juce::Image::RGB, attributes.width, attributes.height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = XGetPixel (image.get(), x, y);
            pixels.setPixelColour (x, y, juce::Colour (Channel (pixel, image->red_mask),
                                                       Channel (pixel, image->green_mask),
                                                       Channel (pixel, image->blue_mask)));
        }

    return picture;
}

bool SamePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.isNull() || b.isNull() || a.getBounds() != b.getBounds())
        return a.isNull() && b.isNull();

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y), size_t (a.getWidth() * first.pixelStride)) != 0)
            return false;

    return true;
}

void WritePngFile (const std::string& path, const juce::Image& picture)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
    if (file.isDirectory())
        throw std::runtime_error (path + ": is a folder");

    // Written beside the target and moved over it, so that a failure leaves no half file.
    const juce::TemporaryFile temporary (file);
    bool written = false;
    if (auto stream = temporary.getFile().createOutputStream())
    {
        juce::PNGImageFormat png;
        written = png.writeImageToStream (picture, *stream);
        stream->flush();
        written = written && stream->getStatus().wasOk();
    }

    if (! written || ! temporary.overwriteTargetFileWithTemporary())
        throw std::runtime_error (path + ": cannot be written");
}
