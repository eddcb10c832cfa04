#include "png_icons.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace protokolltest_desktop {
namespace {

using forms::icons::IconPixels;

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> made{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      made[n] = c;
    }
    return made;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes)
    crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::string_view bytes) {
  std::uint32_t a = 1, b = 0;
  for (const char byte : bytes) {
    a = (a + static_cast<std::uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Chunk(std::string& out, std::string_view type, std::string_view data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type) + std::string(data);
  out += typed;
  PutBig32(out, Crc32(typed));
}

// Deflate's bits, packed from the low bit of each byte up.
class BitWriter {
 public:
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // A Huffman code goes out from its high bit down.
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  std::string Done() {
    if (filled_ != 0) out_ += static_cast<char>(byte_);
    return std::move(out_);
  }

 private:
  void Bit(std::uint32_t bit) {
    byte_ |= static_cast<std::uint8_t>(bit << filled_);
    if (++filled_ == 8) {
      out_ += static_cast<char>(byte_);
      byte_ = 0;
      filled_ = 0;
    }
  }

  std::string out_;
  std::uint8_t byte_ = 0;
  int filled_ = 0;
};

// A literal or length symbol in deflate's fixed Huffman code (RFC 1951, 3.2.6).
void FixedSymbol(BitWriter& bits, int symbol) {
  if (symbol < 144) {
    bits.Code(0x30 + symbol, 8);
  } else if (symbol < 256) {
    bits.Code(0x190 + symbol - 144, 9);
  } else if (symbol < 280) {
    bits.Code(symbol - 256, 7);
  } else {
    bits.Code(0xC0 + symbol - 280, 8);
  }
}

constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& bits, int length, int distance) {
  int code = 28;
  while (kLengthBase[code] > length) --code;
  FixedSymbol(bits, 257 + code);
  bits.Bits(static_cast<std::uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
  code = 29;
  while (kDistanceBase[code] > distance) --code;
  bits.Code(static_cast<std::uint32_t>(code), 5);
  bits.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[code]), kDistanceExtra[code]);
}

// A zlib stream of one deflate block in the fixed code, each match the
// longest of the last place its first three bytes were seen and the pixel
// and the row before: an icon's flat areas shrink to a few bytes a row.
std::string Zlib(std::string_view data, std::size_t row_bytes) {
  constexpr std::size_t kWindow = 32768, kMinimum = 3, kMaximum = 258;
  std::vector<std::size_t> last_seen(1 << 16, SIZE_MAX);
  const auto key = [&](std::size_t at) {
    return (static_cast<std::uint8_t>(data[at]) << 8 ^
            static_cast<std::uint8_t>(data[at + 1]) << 4 ^
            static_cast<std::uint8_t>(data[at + 2])) &
           0xFFFF;
  };
  const auto length_at = [&](std::size_t at, std::size_t from) {
    std::size_t length = 0;
    while (length < kMaximum && at + length < data.size() &&
           data[from + length] == data[at + length])
      ++length;
    return length;
  };
  BitWriter bits;
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // in the fixed code
  std::size_t at = 0;
  while (at < data.size()) {
    std::size_t best = 0, distance = 0;
    if (at + kMinimum <= data.size()) {
      const std::size_t seen = last_seen[key(at)];
      for (const std::size_t from :
           {seen, at >= 4 ? at - 4 : SIZE_MAX, at >= row_bytes ? at - row_bytes : SIZE_MAX}) {
        if (from == SIZE_MAX || at - from > kWindow) continue;
        const std::size_t length = length_at(at, from);
        if (length > best) {
          best = length;
          distance = at - from;
        }
      }
    }
    const std::size_t step = best >= kMinimum ? best : 1;
    if (step == 1) {
      FixedSymbol(bits, static_cast<std::uint8_t>(data[at]));
    } else {
      Match(bits, static_cast<int>(best), static_cast<int>(distance));
    }
    for (std::size_t i = at; i < at + step && i + kMinimum <= data.size(); ++i)
      last_seen[key(i)] = i;
    at += step;
  }
  FixedSymbol(bits, 256);  // the block's end
  std::string out("\x78\x01", 2);
  out += bits.Done();
  PutBig32(out, Adler32(data));
  return out;
}

}  // namespace

// New pixel (i, j) covers [i*sx, (i+1)*sx) x [j*sy, (j+1)*sy) of the old
// picture; each old pixel counts by the part of it inside, and its colour
// also by its opacity, so that clear pixels lend no colour to the edges.
IconPixels Scaled(const IconPixels& picture, int size) {
  IconPixels out{size, size, std::vector<std::uint8_t>(4 * std::size_t(size) * size)};
  const double sx = static_cast<double>(picture.width) / size;
  const double sy = static_cast<double>(picture.height) / size;
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      double sum[4] = {0, 0, 0, 0}, area = 0;
      const double x0 = i * sx, x1 = (i + 1) * sx, y0 = j * sy, y1 = (j + 1) * sy;
      for (int y = static_cast<int>(y0); y < std::min(picture.height, static_cast<int>(y1 + 1));
           ++y) {
        const double h = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        if (h <= 0) continue;
        for (int x = static_cast<int>(x0); x < std::min(picture.width, static_cast<int>(x1 + 1));
             ++x) {
          const double w = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
          if (w <= 0) continue;
          const std::uint8_t* p = &picture.rgba[4 * (std::size_t(y) * picture.width + x)];
          const double share = w * h, opacity = p[3] / 255.0;
          for (int c = 0; c < 3; ++c) sum[c] += share * opacity * p[c];
          sum[3] += share * p[3];
          area += share;
        }
      }
      std::uint8_t* q = &out.rgba[4 * (std::size_t(j) * size + i)];
      const double alpha = area > 0 ? sum[3] / area : 0;
      for (int c = 0; c < 3; ++c) {
        q[c] = alpha > 0 ? static_cast<std::uint8_t>(
                               std::clamp(sum[c] / area / (alpha / 255.0) + 0.5, 0.0, 255.0))
                         : 0;
      }
      q[3] = static_cast<std::uint8_t>(std::clamp(alpha + 0.5, 0.0, 255.0));
    }
  }
  return out;
}

std::string PngFile(const IconPixels& picture) {
  std::string rows;
  for (int y = 0; y < picture.height; ++y) {
    rows += '\0';  // filter: none
    rows.append(reinterpret_cast<const char*>(&picture.rgba[4 * std::size_t(y) * picture.width]),
                4 * std::size_t(picture.width));
  }
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(picture.width));
  PutBig32(header, static_cast<std::uint32_t>(picture.height));
  header +=
      std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  std::string png("\x89PNG\r\n\x1A\n", 8);
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Zlib(rows, 4 * std::size_t(picture.width) + 1));
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace protokolltest_desktop
