// Writes the program's icon as a PNG file of the size a desktop's icon theme
// asks for: icon_to_png ICO SIZE PNG. It takes the .ico file's picture of that
// size, or scales its largest one.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "png_icons.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_to_png ICO SIZE PNG\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string ico((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int size = std::atoi(argv[2]);
  const auto pictures = forms::icons::DecodeIconPictures(ico);
  const forms::icons::IconPixels* chosen = nullptr;
  for (const auto& picture : pictures) {
    if (picture.width == size && picture.height == size) chosen = &picture;
  }
  const auto largest = forms::icons::DecodeIcon(ico);
  if (size <= 0 || !largest) {
    std::fprintf(stderr, "icon_to_png: %s holds no picture to make %s pixels of\n", argv[1],
                 argv[2]);
    return 1;
  }
  const forms::icons::IconPixels picture =
      chosen ? *chosen : protokolltest_desktop::Scaled(*largest, size);
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << protokolltest_desktop::PngFile(picture);
  return out.good() ? 0 : 1;
}
