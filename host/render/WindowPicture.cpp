/*
 * Turns what the X server shows of a window into a JUCE RGB image, and judges and encodes such
 * images. PictureOf fetches the window's pixels with XGetImage and converts each one through
 * ChannelOfPixel, using the image's colour masks. ShowsSomething and SamePixels compare the
 * result, and PngOf gives its PNG bytes.
 */
#include "WindowPicture.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{
// One colour channel of a pixel value, by its mask, as 8 bits.
class ChannelOfPixel
{
public:
    explicit ChannelOfPixel (unsigned long mask) : mMask (mask)
    {
        // The mask is shifted down to its lowest set bit: mask 0xff00 gives a shift of 8 and a
        // maximum of 0xff.
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++mShift;
        }
        // With a zero mask the maximum stays 1, so there is no division by zero and the channel
        // reads 0.
        mMaximum = std::max (mask, 1ul);
    }

    juce::uint8 operator() (unsigned long pixel) const
    {
        // Scales the channel to 0..255: a 5-bit channel has maximum 31, so 16 becomes 16*255/31 =
        // 131.
        return juce::uint8 (((pixel & mMask) >> mShift) * 255 / mMaximum);
    }

private:
    const unsigned long mMask;
    int mShift = 0;
    unsigned long mMaximum = 1;
};
} // namespace

Window FirstChild (Display* display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr, child = 0;
    unsigned int count = 0;
    // The child list exists only on success and must be freed with XFree; a window without
    // children yields 0.
    if (XQueryTree (display, window, &root, &parent, &children, &count) != 0 && children != nullptr)
    {
        child = count > 0 ? children[0] : 0;
        XFree (children);
    }
    return child;
}

juce::Image PictureOf (Display* display, Window window)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    // The deleter frees the XImage on every return path.
    const auto destroy = [] (XImage* i) { XDestroyImage (i); };
    std::unique_ptr<XImage, decltype (destroy)> image (
        XGetImage (display, window, 0, 0, unsigned (attributes.width), unsigned (attributes.height), AllPlanes, ZPixmap),
        destroy);
    if (image == nullptr)
        return {};

    juce::Image picture (juce::Image::RGB, attributes.width, attributes.height, false, juce::SoftwareImageType());
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);

    const ChannelOfPixel red (image->red_mask), green (image->green_mask), blue (image->blue_mask);

    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = XGetPixel (image.get(), x, y);
            // The picture was made as juce::Image::RGB, so each pixel pointer is a PixelRGB; the
            // alpha of 255 is not stored.
            reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, y))
                ->setARGB (255, red (pixel), green (pixel), blue (pixel));
        }

    return picture;
}

bool ShowsSomething (const juce::Image& picture)
{
    if (picture.isNull())
        return false;

    const auto first = picture.getPixelAt (0, 0);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y) != first)
                return true;
    return false;
}

bool SamePixels (const juce::Image& a, const juce::Image& b)
{
    // When either picture is null or the sizes differ, the result is true only if both are null.
    if (a.isNull() || b.isNull() || a.getBounds() != b.getBounds())
        return a.isNull() && b.isNull();

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y), size_t (a.getWidth() * first.pixelStride)) != 0)
            return false;

    return true;
}

juce::MemoryBlock PngOf (const juce::Image& picture)
{
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat png;
    // A null picture throws just as a failed encoding does.
    if (picture.isNull() || ! png.writeImageToStream (picture, bytes))
        throw std::runtime_error ("the picture cannot be encoded as PNG");
    return bytes.getMemoryBlock();
}
