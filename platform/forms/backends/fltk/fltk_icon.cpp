// The program's icon on FLTK: the resource "MAINICON" in the .ico format,
// shown by the window manager as each window's icon.
#include <FL/Fl_Image.H>

#include <memory>

#include "fltk_backend.h"
#include "ico_decoder.h"
#include "protokoll/rtl/resources.h"

namespace forms::fltk {

using icons::DecodeIcon;

const Fl_RGB_Image* ProgramIcon() {
  struct Icon {
    std::vector<std::uint8_t> rgba;
    std::unique_ptr<Fl_RGB_Image> image;
  };
  static const Icon icon = [] {
    Icon made;
    const auto bytes = rtl::FindResource("MAINICON", rtl::ResourceType::kIcon);
    if (!bytes) return made;
    auto pixels = DecodeIcon(*bytes);
    if (!pixels) return made;
    made.rgba = std::move(pixels->rgba);
    made.image = std::make_unique<Fl_RGB_Image>(made.rgba.data(), pixels->width, pixels->height, 4);
    return made;
  }();
  return icon.image.get();
}

}  // namespace forms::fltk
