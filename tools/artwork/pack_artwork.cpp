// Packs the editor's 30 bitmaps (ten at 1x, 1.5x and 2x) into C++ source for
// a library without resources: each as an LZ77 stream of its pixels' bytes
// (the format is described in source/gui/packed_artwork.h), with an index.
// Runs on the build machine; the same bitmaps always give the same source.
//
// No predictor runs before the LZ77 stage: the art is flat fills and repeated
// shapes, which matches find exactly, and subtracting the left or the upper
// neighbour made the whole larger (122.8 KB with none, 146.0 KB left, 149.1 KB up).
//
//   pack_artwork RESOURCES_FOLDER PACKED_ARTWORK.cpp
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource_ids.h"
#include "../../source/gui/packed_artwork.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Bitmap {
  int32_t width = 0, height = 0;
  Bytes bytes;  // blue, green, red; rows top down, unpadded
};

struct Artwork {
  int id;
  const char* file;
};
constexpr Artwork kArtwork[] = {
    {IDB_SKIN, "skin.bmp"},
    {IDB_KNOB_STRIP, "knob_strip.bmp"},
    {IDB_KNOB_MASK, "knob_mask.bmp"},
    {IDB_STATUS_LEARNING, "status_learning.bmp"},
    {IDB_STATUS_FORGOT, "status_forgot.bmp"},
    {IDB_DIALOG_PICTURE, "dialog_picture.bmp"},
    {IDB_Q_BUTTON1, "q_button1.bmp"},
    {IDB_Q_BUTTON2, "q_button2.bmp"},
    {IDB_Q_BUTTON3, "q_button3.bmp"},
    {IDB_Q_BUTTON_ROW, "q_button_row.bmp"},
};

struct Scale {
  int halves;
  const char* folder;
};
constexpr Scale kScales[] = {{2, ""}, {3, "150/"}, {4, "200/"}};

constexpr int kHashBits = 16;
// Earlier positions tried per position: 1024 packs the 30 bitmaps 1.7% smaller
// than 256 does, and 4096 only 0.9% smaller still, in 2.5 times as long (0.4 s).
constexpr int kChainDepth = 1024;
constexpr int32_t kNone = -1;
constexpr int kBytesPerLine = 30;  // of the generated array, to stay within 120 columns

uint32_t little(const Bytes& file, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; i--) value = value << 8 | file[at + size_t(i)];
  return value;
}

bool readFile(const std::string& path, Bytes& file) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  uint8_t buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) file.insert(file.end(), buffer, buffer + count);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  return !failed;
}

// Only what the editor's bitmaps are: uncompressed 24-bit BMPs stored bottom up.
bool readBitmap(const std::string& path, Bitmap& bitmap) {
  Bytes file;
  if (!readFile(path, file)) {
    std::perror(path.c_str());
    return false;
  }
  constexpr size_t kHeaders = 54;  // file header and BITMAPINFOHEADER
  if (file.size() < kHeaders || file[0] != 'B' || file[1] != 'M' || little(file, 14, 4) < 40 ||
      little(file, 26, 2) != 1 || little(file, 28, 2) != 24 || little(file, 30, 4) != 0) {
    std::fprintf(stderr, "%s: not an uncompressed 24-bit BMP\n", path.c_str());
    return false;
  }
  const int32_t width = int32_t(little(file, 18, 4)), height = int32_t(little(file, 22, 4));
  const size_t pixels = little(file, 10, 4), stride = (size_t(width) * 3 + 3) & ~size_t(3);
  if (width <= 0 || height <= 0 || int64_t(width) * height > kLargestArtwork ||
      pixels + stride * size_t(height) > file.size()) {
    std::fprintf(stderr, "%s: %d x %d pixels: not a bottom-up bitmap this file can hold\n", path.c_str(), width,
                 height);
    return false;
  }
  bitmap.width = width;
  bitmap.height = height;
  bitmap.bytes.clear();
  for (int32_t y = height - 1; y >= 0; y--) {
    const auto row = file.begin() + ptrdiff_t(pixels + stride * size_t(y));
    bitmap.bytes.insert(bitmap.bytes.end(), row, row + ptrdiff_t(width) * 3);
  }
  return true;
}

struct Match {
  size_t length = 0, offset = 0;
};

// Hash chains over the kShortestMatch bytes at each position: the longest
// earlier match, the nearest of equal length (its offset packs shortest).
class MatchFinder {
 public:
  explicit MatchFinder(const Bytes& data) : data(data), heads(size_t(1) << kHashBits, kNone), chain(data.size()) {}

  // Positions are entered in order, each once, after it has been searched.
  void enter(size_t at) {
    if (at + kShortestMatch > data.size()) return;
    int32_t& head = heads[hash(at)];
    chain[at] = head;
    head = int32_t(at);
  }

  Match longest(size_t at) const {
    Match best;
    if (at + kShortestMatch > data.size()) return best;
    const size_t most = data.size() - at;
    int32_t candidate = heads[hash(at)];
    for (int tried = 0; candidate != kNone && tried < kChainDepth && best.length < most; tried++) {
      size_t length = 0;
      while (length < most && data[size_t(candidate) + length] == data[at + length]) length++;
      if (length > best.length) best = {length, at - size_t(candidate)};
      candidate = chain[size_t(candidate)];
    }
    if (best.length < kShortestMatch) best = {};
    return best;
  }

 private:
  uint32_t hash(size_t at) const {
    uint32_t word;
    std::memcpy(&word, &data[at], sizeof word);
    return (word * 2654435761u) >> (32 - kHashBits);  // Knuth's multiplicative hash
  }

  const Bytes& data;
  std::vector<int32_t> heads, chain;
};

void putNumber(Bytes& stream, size_t number) {
  for (; number >= 0x80; number >>= 7) stream.push_back(uint8_t(number | 0x80));
  stream.push_back(uint8_t(number));
}

unsigned nibble(size_t count) { return count < kLongCount ? unsigned(count) : kLongCount; }

// Literals, then the match unless it is empty (the stream's last sequence).
void putSequence(Bytes& stream, const uint8_t* literals, size_t count, Match match) {
  const size_t extra = match.length ? match.length - kShortestMatch : 0;
  stream.push_back(uint8_t(nibble(count) << 4 | nibble(extra)));
  if (count >= kLongCount) putNumber(stream, count - kLongCount);
  stream.insert(stream.end(), literals, literals + count);
  if (!match.length) return;
  if (extra >= kLongCount) putNumber(stream, extra - kLongCount);
  putNumber(stream, match.offset);
}

// Greedy with one step of lookahead: a match is put off by a byte when the
// next position starts a longer one.
Bytes pack(const Bytes& data) {
  MatchFinder finder(data);
  Bytes stream;
  size_t at = 0, literalsFrom = 0;
  while (at < data.size()) {
    const Match here = finder.longest(at);
    finder.enter(at);
    if (!here.length || finder.longest(at + 1).length > here.length) {
      at++;
      continue;
    }
    putSequence(stream, &data[literalsFrom], at - literalsFrom, here);
    for (size_t next = at + 1; next < at + here.length; next++) finder.enter(next);
    at += here.length;
    literalsFrom = at;
  }
  if (literalsFrom < data.size()) putSequence(stream, &data[literalsFrom], data.size() - literalsFrom, Match{});
  return stream;
}

bool writeSource(const char* path, const std::vector<PackedArtwork>& index, const std::vector<std::string>& files,
                 const Bytes& streams) {
  std::FILE* out = std::fopen(path, "w");
  if (!out) {
    std::perror(path);
    return false;
  }
  std::fprintf(out, "// Generated by tools/artwork/pack_artwork.cpp from resources/. Do not edit.\n");
  std::fprintf(out, "#include \"gui/packed_artwork.h\"\n\n");
  std::fprintf(out, "const uint8_t packedArtworkBytes[] = {");
  for (size_t i = 0; i < streams.size(); i++)
    std::fprintf(out, "%s%u,", i % kBytesPerLine ? "" : "\n   ", unsigned(streams[i]));
  std::fprintf(out, "\n};\n\n// id, halves, width, height, offset, size\nconst PackedArtwork packedArtwork[] = {\n");
  for (size_t i = 0; i < index.size(); i++) {
    const PackedArtwork& art = index[i];
    std::fprintf(out, "    {%d, %d, %d, %d, %u, %u},  // %s\n", art.id, art.halves, art.width, art.height, art.offset,
                 art.size, files[i].c_str());
  }
  std::fprintf(out, "};\nconst size_t packedArtworkCount = %zu;\n", index.size());
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pack_artwork RESOURCES_FOLDER PACKED_ARTWORK.cpp\n");
    return 2;
  }
  std::vector<PackedArtwork> index;
  std::vector<std::string> files;
  Bytes streams;
  for (const Scale& scale : kScales)
    for (const Artwork& artwork : kArtwork) {
      const std::string file = std::string(scale.folder) + artwork.file;
      Bitmap bitmap;
      if (!readBitmap(std::string(argv[1]) + "/" + file, bitmap)) return 1;
      const Bytes stream = pack(bitmap.bytes);
      index.push_back(
          {artwork.id, scale.halves, bitmap.width, bitmap.height, uint32_t(streams.size()), uint32_t(stream.size())});
      files.push_back(file);
      streams.insert(streams.end(), stream.begin(), stream.end());
    }
  return writeSource(argv[2], index, files, streams) ? 0 : 1;
}
