// Icons in the Windows icon file format (.ico), as the program's "MAINICON" is
// stored, decoded into plain pixels. Knows no toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace forms::icons {

struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

// The pictures of the icon file in its order, from its entries in the bitmap
// form with 1, 4, 8, 24 or 32 bits a pixel; the others are left out. Empty for
// malformed bytes or an icon that holds only compressed (PNG) pictures.
std::vector<IconPixels> DecodeIconPictures(std::string_view ico);

// The largest of them.
std::optional<IconPixels> DecodeIcon(std::string_view ico);

}  // namespace forms::icons
