// Icons in the Windows icon file format (.ico), as the program's "MAINICON" is
// stored, decoded into plain pixels. Knows no toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace forms::fltk {

struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

// The largest picture of the icon file, from its entries in the bitmap form
// with 1, 4, 8, 24 or 32 bits a pixel. Nothing for malformed bytes or an icon
// that holds only compressed (PNG) pictures.
std::optional<IconPixels> DecodeIcon(std::string_view ico);

}  // namespace forms::fltk
