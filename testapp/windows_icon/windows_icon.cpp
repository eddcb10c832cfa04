// Writes the Windows program's icon file: windows_icon ICO OUT. It keeps the
// hand-drawn pictures of 16 and 32 pixels of ICO and adds those that Windows
// looks for at 125 to 200 % and in Explorer's large icons: 24, 48 and 256
// pixels, drawn from the shapes of the 32-pixel picture.
// The 256-pixel picture is stored as PNG, as Windows Vista and later read it;
// the others as bitmaps, which every version reads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ico_decoder.h"
#include "png_icons.h"

namespace {

using forms::icons::IconPixels;

struct Colour {
  std::uint8_t r, g, b;
};

// The 32-pixel picture's colours.
constexpr Colour kFrame{0x3C, 0x3C, 0x46};
constexpr Colour kPaper{0xFA, 0xFA, 0xF5};
constexpr Colour kLine{0x5A, 0x78, 0xBE};
constexpr Colour kPencil{0xC8, 0x28, 0x28};
constexpr Colour kTip{0x28, 0x28, 0x28};

// A shape in the pixels of the picture drawn: whether it covers the point
// (x, y), pixel (x, y) covering [x, x + 1) x [y, y + 1).
using Shape = std::function<bool(double x, double y)>;

// The 32-pixel picture's shapes at `size` pixels. Their straight edges and
// strokes fall on whole pixels, a stroke never thinner than one, so that
// they stay sharp at every size; the fold and the pencil are diagonals,
// smoothed.
std::vector<std::pair<Shape, Colour>> Shapes(int size) {
  const double unit = size / 32.0;
  const auto at = [unit](double design) { return std::round(design * unit); };
  const double stroke = std::max(1.0, std::round(unit));
  // The page with its folded corner, cut off along x - y = 18.
  const auto page = [=](double inset) -> Shape {
    const double left = at(5) + inset, top = at(2) + inset, right = at(25) - inset,
                 bottom = at(30) - inset, fold = at(18) - inset * std::sqrt(2.0);
    return [=](double x, double y) {
      return x >= left && x < right && y >= top && y < bottom && x - y < fold;
    };
  };
  const auto line = [=](double left, double top, double right) -> Shape {
    const double l = at(left), t = at(top), r = at(right);
    return [=](double x, double y) { return x >= l && x < r && y >= t && y < t + stroke; };
  };
  // The pencil: a band along x + y = 45.5, two design pixels wide across a
  // row, from row 15 to the page's bottom; its last design pixel the tip.
  const auto pencil = [=](bool tip) -> Shape {
    const double middle = 45.5 * unit, half = unit, first = at(15), last = at(30),
                 tip_from = 13 * unit;
    return [=](double x, double y) {
      const bool band = std::abs(x + y - middle) <= half && y >= first && y < last;
      return band && (tip ? y - x >= tip_from : y - x < tip_from);
    };
  };
  return {
      {page(0), kFrame},        {page(stroke), kPaper},   {line(8, 10, 22), kLine},
      {line(8, 14, 18), kLine}, {line(8, 18, 22), kLine}, {line(8, 22, 18), kLine},
      {pencil(false), kPencil}, {pencil(true), kTip},
  };
}

// Paints each shape in order over the one before, each pixel sampled 8 x 8
// times, so that a diagonal edge takes the shares of both colours.
IconPixels Drawn(int size) {
  const auto shapes = Shapes(size);
  constexpr int kSamples = 8;
  IconPixels picture{size, size, std::vector<std::uint8_t>(4 * std::size_t(size) * size)};
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      double sum[3] = {0, 0, 0};
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = px + (sx + 0.5) / kSamples;
          const double y = py + (sy + 0.5) / kSamples;
          const Colour* colour = nullptr;
          for (const auto& [shape, paint] : shapes) {
            if (shape(x, y)) colour = &paint;
          }
          if (colour == nullptr) continue;
          sum[0] += colour->r;
          sum[1] += colour->g;
          sum[2] += colour->b;
          ++covered;
        }
      }
      std::uint8_t* pixel = &picture.rgba[4 * (std::size_t(py) * size + px)];
      for (int c = 0; c < 3; ++c) {
        pixel[c] = covered ? static_cast<std::uint8_t>(sum[c] / covered + 0.5) : 0;
      }
      pixel[3] = static_cast<std::uint8_t>(255.0 * covered / (kSamples * kSamples) + 0.5);
    }
  }
  return picture;
}

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// An icon file's picture in the bitmap form: a BITMAPINFOHEADER of twice the
// height, the colour rows from the bottom up (blue, green, red, alpha), then
// the mask of the clear pixels, a bit each, rows padded to 32 bits.
std::string Bitmap(const IconPixels& picture) {
  const int w = picture.width, h = picture.height;
  const int mask_row = (w + 31) / 32 * 4;
  std::string out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(2 * h));
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits a pixel
  Put32(out, 0);   // uncompressed
  Put32(out, static_cast<std::uint32_t>(4 * w * h + mask_row * h));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &picture.rgba[4 * (std::size_t(y) * w + x)];
      out += static_cast<char>(p[2]);
      out += static_cast<char>(p[1]);
      out += static_cast<char>(p[0]);
      out += static_cast<char>(p[3]);
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    std::string row(static_cast<std::size_t>(mask_row), '\0');
    for (int x = 0; x < w; ++x) {
      if (picture.rgba[4 * (std::size_t(y) * w + x) + 3] == 0) {
        row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
      }
    }
    out += row;
  }
  return out;
}

// ICONDIR, an ICONDIRENTRY per picture (0 stands for 256), then the pictures.
std::string IconFile(const std::vector<IconPixels>& pictures) {
  std::vector<std::string> images;
  for (const IconPixels& picture : pictures) {
    images.push_back(picture.width >= 256 ? protokolltest_desktop::PngFile(picture)
                                          : Bitmap(picture));
  }
  std::string out;
  Put16(out, 0);
  Put16(out, 1);  // an icon
  Put16(out, static_cast<unsigned>(pictures.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    out += static_cast<char>(pictures[i].width & 0xFF);
    out += static_cast<char>(pictures[i].height & 0xFF);
    out += '\0';  // no palette
    out += '\0';
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits a pixel
    Put32(out, static_cast<std::uint32_t>(images[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::string& image : images) out += image;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: windows_icon ICO OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string ico((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<IconPixels> given = forms::icons::DecodeIconPictures(ico);
  std::vector<IconPixels> pictures;
  for (const int size : {16, 24, 32, 48, 256}) {
    if (size != 16 && size != 32) {
      pictures.push_back(Drawn(size));
      continue;
    }
    const auto kept = std::find_if(given.begin(), given.end(),
                                   [size](const IconPixels& p) { return p.width == size; });
    if (kept == given.end()) {
      std::fprintf(stderr, "windows_icon: %s has no picture of %d pixels\n", argv[1], size);
      return 1;
    }
    pictures.push_back(*kept);
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << IconFile(pictures);
  return out.good() ? 0 : 1;
}
