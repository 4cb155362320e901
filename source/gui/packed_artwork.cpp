// The editor's bitmaps from the packed data linked into the library: the
// index looked up, the stream unpacked and checked at every step, since a
// corrupt stream must fail rather than read or write outside its buffers.
#include "packed_artwork.h"

#include <cstring>
#include <vector>

#include "artwork.h"

namespace {

bool readNumber(const uint8_t*& in, const uint8_t* end, size_t& number) {
  number = 0;
  for (int byte = 0; byte < kLongestNumberBytes && in != end; byte++) {
    number |= size_t(*in & 0x7F) << (7 * byte);
    if (!(*in++ & 0x80)) return true;
  }
  return false;
}

// A literal count or a match length from its token nibble and any number after it.
bool readCount(unsigned nibble, const uint8_t*& in, const uint8_t* end, size_t& count) {
  size_t more = 0;
  if (nibble == kLongCount && !readNumber(in, end, more)) return false;
  count = nibble + more;
  return true;
}

// The pixels' bytes from a stream; false unless they fill `bytes` exactly.
bool unpackBytes(const uint8_t* in, const uint8_t* end, std::vector<uint8_t>& bytes) {
  uint8_t* const start = bytes.data();
  uint8_t* const full = start + bytes.size();
  uint8_t* out = start;
  while (in != end) {
    const unsigned token = *in++;
    size_t literals, length, offset;
    if (!readCount(token >> 4, in, end, literals)) return false;
    if (literals > size_t(end - in) || literals > size_t(full - out)) return false;
    std::memcpy(out, in, literals);
    in += literals;
    out += literals;
    if (in == end) break;  // the last sequence has literals only
    if (!readCount(token & 0x0F, in, end, length) || !readNumber(in, end, offset)) return false;
    length += kShortestMatch;
    if (offset == 0 || offset > size_t(out - start) || length > size_t(full - out)) return false;
    // Byte by byte: an offset shorter than the length repeats what this copy writes.
    for (const uint8_t* from = out - offset; length > 0; length--) *out++ = *from++;
  }
  return out == full;
}

}  // namespace

bool unpackArtwork(const uint8_t* stream, size_t size, int32_t width, int32_t height, Image& image) {
  image.clear();
  if (width <= 0 || height <= 0 || int64_t(width) * height > kLargestArtwork) return false;
  std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 3);
  if (!unpackBytes(stream, stream + size, bytes)) return false;
  image.resize(width, height);
  const uint8_t* pixel = bytes.data();
  for (uint32_t& out : image.pixels) {
    out = uint32_t(pixel[2]) << 16 | uint32_t(pixel[1]) << 8 | pixel[0];
    pixel += 3;
  }
  return true;
}

bool loadArtwork(int id, int halves, Image& image) {
  for (size_t i = 0; i < packedArtworkCount; i++) {
    const PackedArtwork& art = packedArtwork[i];
    if (art.id == id && art.halves == halves)
      return unpackArtwork(packedArtworkBytes + art.offset, art.size, art.width, art.height, image);
  }
  image.clear();
  return false;
}
