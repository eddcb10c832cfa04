#include "ico_decoder.h"

#include <cstddef>

namespace forms::icons {
namespace {

class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  std::uint8_t U8(std::size_t offset) const { return static_cast<std::uint8_t>(bytes_[offset]); }
  std::uint16_t U16(std::size_t offset) const {
    return static_cast<std::uint16_t>(U8(offset) | U8(offset + 1) << 8);
  }
  std::uint32_t U32(std::size_t offset) const {
    return static_cast<std::uint32_t>(U16(offset)) | static_cast<std::uint32_t>(U16(offset + 2))
                                                         << 16;
  }

 private:
  std::string_view bytes_;
};

// Rows of a bitmap are padded to whole 32-bit words.
std::size_t RowBytes(int width, int bits) {
  return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

// One picture: a bitmap header, a palette for up to 8 bits a pixel, the colour
// rows from the bottom up, then the transparency mask (1 bit a pixel, also
// from the bottom up).
std::optional<IconPixels> DecodeBitmap(const Bytes& in, std::size_t at, std::size_t size) {
  if (!in.Has(at, 40) || !in.Has(at, size) || size < 40) return std::nullopt;
  const std::uint32_t header = in.U32(at);
  const auto width = static_cast<std::int32_t>(in.U32(at + 4));
  const auto doubled_height = static_cast<std::int32_t>(in.U32(at + 8));
  const int bits = in.U16(at + 14);
  const std::uint32_t compression = in.U32(at + 16);
  std::uint32_t colours = in.U32(at + 32);
  if (header < 40 || compression != 0 || width <= 0 || width > 256 || doubled_height <= 0 ||
      doubled_height > 512) {
    return std::nullopt;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  const int height = doubled_height / 2;
  if (bits <= 8 && (colours == 0 || colours > (1u << bits))) colours = 1u << bits;
  if (bits > 8) colours = 0;

  const std::size_t palette = at + header;
  const std::size_t pixels = palette + 4 * std::size_t{colours};
  const std::size_t colour_row = RowBytes(width, bits);
  const std::size_t mask = pixels + colour_row * height;
  const std::size_t mask_row = RowBytes(width, 1);
  if (!in.Has(pixels, colour_row * height) || mask > at + size) return std::nullopt;
  const bool has_mask = in.Has(mask, mask_row * height) && mask + mask_row * height <= at + size;

  IconPixels out{width, height, std::vector<std::uint8_t>(4 * std::size_t(width) * height)};
  bool any_alpha = false;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = pixels + colour_row * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint8_t b = 0, g = 0, r = 0, a = 255;
      if (bits >= 24) {
        const std::size_t p = row + std::size_t(x) * (bits / 8);
        b = in.U8(p);
        g = in.U8(p + 1);
        r = in.U8(p + 2);
        if (bits == 32) {
          a = in.U8(p + 3);
          any_alpha = any_alpha || a != 0;
        }
      } else {
        const std::size_t bit = std::size_t(x) * bits;
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        const std::uint32_t index = (in.U8(row + bit / 8) >> shift) & ((1u << bits) - 1);
        if (index >= colours) return std::nullopt;
        const std::size_t entry = palette + 4 * std::size_t{index};
        b = in.U8(entry);
        g = in.U8(entry + 1);
        r = in.U8(entry + 2);
      }
      std::uint8_t* dst = &out.rgba[4 * (std::size_t(y) * width + x)];
      dst[0] = r;
      dst[1] = g;
      dst[2] = b;
      dst[3] = a;
    }
  }
  // Without an alpha channel of its own the mask decides: a set bit is clear.
  if (has_mask && !any_alpha) {
    for (int y = 0; y < height; ++y) {
      const std::size_t row = mask + mask_row * (height - 1 - y);
      for (int x = 0; x < width; ++x) {
        const bool clear = (in.U8(row + x / 8) >> (7 - x % 8)) & 1;
        out.rgba[4 * (std::size_t(y) * width + x) + 3] = clear ? 0 : 255;
      }
    }
  }
  return out;
}

}  // namespace

// The file: a 6-byte directory header (0, 1, count), then 16 bytes an entry,
// each naming its picture's size and where its bytes are.
std::vector<IconPixels> DecodeIconPictures(std::string_view ico) {
  const Bytes in(ico);
  std::vector<IconPixels> pictures;
  if (!in.Has(0, 6) || in.U16(0) != 0 || in.U16(2) != 1) return pictures;
  const int count = in.U16(4);
  for (int i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * std::size_t(i);
    if (!in.Has(entry, 16)) break;
    if (auto picture = DecodeBitmap(in, in.U32(entry + 12), in.U32(entry + 8))) {
      pictures.push_back(std::move(*picture));
    }
  }
  return pictures;
}

std::optional<IconPixels> DecodeIcon(std::string_view ico) {
  std::vector<IconPixels> pictures = DecodeIconPictures(ico);
  std::optional<IconPixels> best;
  for (IconPixels& picture : pictures) {
    if (!best || picture.width * picture.height > best->width * best->height) {
      best = std::move(picture);
    }
  }
  return best;
}

}  // namespace forms::icons
