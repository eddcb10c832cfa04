#include "png_icons.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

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

// A zlib stream of "stored" deflate blocks of at most 65535 bytes each.
std::string StoredZlib(std::string_view data) {
  const std::uint32_t checksum = Adler32(data);
  std::string out("\x78\x01", 2);
  do {
    const std::size_t length = std::min<std::size_t>(data.size(), 65535);
    out += static_cast<char>(length == data.size() ? 1 : 0);  // the last block?
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out += data.substr(0, length);
    data.remove_prefix(length);
  } while (!data.empty());
  PutBig32(out, checksum);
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
  Chunk(png, "IDAT", StoredZlib(rows));
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace protokolltest_desktop
