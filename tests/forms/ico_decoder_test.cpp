// Decoding the program's icon from the Windows icon file format.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ico_decoder.h"

namespace {

using forms::icons::DecodeIcon;
using forms::icons::DecodeIconPictures;

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// One picture in the bitmap form: header, palette, colour rows bottom up, mask.
struct Picture {
  int width;
  int height;
  int bits;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::string rows;                    // already padded, bottom row first
  std::string mask;                    // already padded, bottom row first
};

std::string Bitmap(const Picture& p) {
  std::string out;
  Put32(out, 40);
  Put32(out, p.width);
  Put32(out, 2 * p.height);
  Put16(out, 1);
  Put16(out, p.bits);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(p.rows.size() + p.mask.size()));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(p.palette.size()));
  Put32(out, 0);
  for (const std::uint32_t colour : p.palette) Put32(out, colour);
  return out + p.rows + p.mask;
}

std::string IconFile(const std::vector<Picture>& pictures) {
  std::string directory;
  Put16(directory, 0);
  Put16(directory, 1);
  Put16(directory, static_cast<unsigned>(pictures.size()));
  std::string data;
  const std::size_t start = 6 + 16 * pictures.size();
  for (const Picture& p : pictures) {
    const std::string bitmap = Bitmap(p);
    directory += static_cast<char>(p.width);
    directory += static_cast<char>(p.height);
    directory += '\0';
    directory += '\0';
    Put16(directory, 1);
    Put16(directory, p.bits);
    Put32(directory, static_cast<std::uint32_t>(bitmap.size()));
    Put32(directory, static_cast<std::uint32_t>(start + data.size()));
    data += bitmap;
  }
  return directory + data;
}

std::vector<std::uint8_t> Rgba(std::initializer_list<std::uint8_t> bytes) {
  return bytes;
}

// A 2x2 picture in four colours: red, green on top; blue, white below.
const std::string kBgraRows = std::string(
                                  "\xFF\x00\x00\x80"
                                  "\xFF\xFF\xFF\xFF",
                                  8) +  // bottom: blue half clear, white
                              std::string(
                                  "\x00\x00\xFF\xFF"
                                  "\x00\xFF\x00\x00",
                                  8);  // top: red, green clear

TEST(IconDecoding, ReadsTrueColourWithItsAlphaTopRowFirst) {
  const auto icon = DecodeIcon(IconFile({{2, 2, 32, {}, kBgraRows, std::string(8, '\0')}}));
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->width, 2);
  EXPECT_EQ(icon->height, 2);
  EXPECT_EQ(icon->rgba, Rgba({255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 128, 255, 255, 255, 255}));
}

TEST(IconDecoding, TakesTransparencyFromTheMaskWithoutAlpha) {
  // 24 bits: rows of 6 bytes padded to 8. Mask: 1 bit a pixel, rows of 4 bytes.
  const std::string rows = std::string(
                               "\xFF\x00\x00"
                               "\xFF\xFF\xFF"
                               "\0\0",
                               8) +
                           std::string(
                               "\x00\x00\xFF"
                               "\x00\xFF\x00"
                               "\0\0",
                               8);
  const std::string mask = std::string("\x40\0\0\0", 4) + std::string("\x80\0\0\0", 4);
  const auto icon = DecodeIcon(IconFile({{2, 2, 24, {}, rows, mask}}));
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->rgba, Rgba({255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0}));
}

TEST(IconDecoding, LooksUpPaletteColoursAndPicksTheLargestPicture) {
  // 4 bits: the 3x1 picture is the larger one; its indices are 2, 1, 0.
  const Picture small{1, 1, 32, {}, std::string("\x01\x02\x03\xFF", 4), std::string(4, '\0')};
  const Picture large{3,
                      1,
                      4,
                      {0x000000, 0x00FF8000, 0x000080FF},
                      std::string("\x21\x00\x00\x00", 4),
                      std::string(4, '\0')};
  const auto icon = DecodeIcon(IconFile({small, large}));
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->width, 3);
  EXPECT_EQ(icon->rgba, Rgba({0, 128, 255, 255, 255, 128, 0, 255, 0, 0, 0, 255}));

  const auto pictures = DecodeIconPictures(IconFile({small, large}));
  ASSERT_EQ(pictures.size(), 2u) << "every picture, in the file's order";
  EXPECT_EQ(pictures[0].width, 1);
  EXPECT_EQ(pictures[1].width, 3);
}

TEST(IconDecoding, GivesNothingForBytesThatAreNoIconOrAreCutShort) {
  const std::string whole = IconFile({{2, 2, 32, {}, kBgraRows, std::string(8, '\0')}});
  EXPECT_FALSE(DecodeIcon("").has_value());
  EXPECT_FALSE(DecodeIcon(std::string("\x89PNG\r\n\x1A\n", 8)).has_value());
  EXPECT_FALSE(DecodeIcon(whole.substr(0, whole.size() - 12)).has_value());
  // A compressed (PNG) picture in an icon directory is not read.
  std::string png_entry =
      whole.substr(0, 22) + std::string("\x89PNG\r\n\x1A\n", 8) + std::string(40, '\0');
  EXPECT_FALSE(DecodeIcon(png_entry).has_value());
}

}  // namespace
