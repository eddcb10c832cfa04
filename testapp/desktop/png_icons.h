// The program's icon for the desktop's icon themes: the pictures of its .ico
// file as PNG files, and a picture scaled to a size the file lacks.
#pragma once

#include <string>

#include "ico_decoder.h"

namespace protokolltest_desktop {

// `picture` at `size` x `size` pixels, each new pixel the average of the old
// ones it covers, weighted by their share and their opacity.
forms::icons::IconPixels Scaled(const forms::icons::IconPixels& picture, int size);

// The bytes of a PNG file (8-bit RGBA) of `picture`, its pixel data
// compressed with deflate's fixed code.
std::string PngFile(const forms::icons::IconPixels& picture);

}  // namespace protokolltest_desktop
