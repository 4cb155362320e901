// The bitmaps packed into a library without resources: each unpacks to its
// BMP file's pixels exactly, and a corrupt stream is refused without touching
// memory outside its buffers (run once under -fsanitize=address,undefined).
// R4M_RESOURCES_DIR names the folder of the BMP files.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "../resources/resource_ids.h"
#include "bmp_file.h"
#include "gui/artwork.h"
#include "gui/packed_artwork.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Bitmap {
  int id;
  const char* name;  // file name without ".bmp"
};
const Bitmap kBitmaps[] = {
    {IDB_SKIN, "skin"},
    {IDB_KNOB_STRIP, "knob_strip"},
    {IDB_KNOB_MASK, "knob_mask"},
    {IDB_STATUS_LEARNING, "status_learning"},
    {IDB_STATUS_FORGOT, "status_forgot"},
    {IDB_DIALOG_PICTURE, "dialog_picture"},
    {IDB_Q_BUTTON1, "q_button1"},
    {IDB_Q_BUTTON2, "q_button2"},
    {IDB_Q_BUTTON3, "q_button3"},
    {IDB_Q_BUTTON_ROW, "q_button_row"},
};

struct Scale {
  int halves;
  const char* folder;
  const char* name;
};
const Scale kScales[] = {{2, "", "1x"}, {3, "150/", "150"}, {4, "200/", "200"}};

class PackedBitmap : public testing::TestWithParam<std::tuple<Bitmap, Scale>> {};

TEST_P(PackedBitmap, UnpacksToItsFile) {
  const Bitmap& bitmap = std::get<0>(GetParam());
  const Scale& scale = std::get<1>(GetParam());
  const Image expected = readBmp(std::string(R4M_RESOURCES_DIR "/") + scale.folder + bitmap.name + ".bmp");
  ASSERT_FALSE(expected.empty()) << "cannot read the BMP file";

  Image image;
  ASSERT_TRUE(loadArtwork(bitmap.id, scale.halves, image));
  ASSERT_EQ(image.width, expected.width);
  ASSERT_EQ(image.height, expected.height);
  ASSERT_EQ(image.pixels.size(), expected.pixels.size());
  const auto differ = std::mismatch(image.pixels.begin(), image.pixels.end(), expected.pixels.begin());
  if (differ.first != image.pixels.end()) {
    const size_t at = size_t(differ.first - image.pixels.begin());
    ADD_FAILURE() << "first differing pixel at (" << at % size_t(image.width) << ", " << at / size_t(image.width)
                  << "): " << std::hex << *differ.first << " instead of " << *differ.second;
  }
}

INSTANTIATE_TEST_SUITE_P(All, PackedBitmap, testing::Combine(testing::ValuesIn(kBitmaps), testing::ValuesIn(kScales)),
                         [](const testing::TestParamInfo<PackedBitmap::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(PackedArtwork, RefusesUnknownBitmapsAndScales) {
  const struct {
    int id, halves;
  } cases[] = {
      {IDB_SKIN - 1, 2},
      {IDB_Q_BUTTON_ROW + 1, 2},
      {IDB_SKIN + IDB_OFFSET_150, 3},  // a scaled set's resource id: here a set is asked for by halves
      {IDB_KNOB_STRIP + IDB_OFFSET_200, 4},
      {IDB_SKIN, 0},
      {IDB_SKIN, 1},
      {IDB_SKIN, 5},
      {IDB_SKIN, -2},
  };
  for (const auto& c : cases) {
    Image image;
    image.resize(3, 2);  // what an earlier load left
    EXPECT_FALSE(loadArtwork(c.id, c.halves, image)) << c.id << " at " << c.halves << " halves";
    EXPECT_TRUE(image.empty() && image.width == 0 && image.height == 0) << c.id << " at " << c.halves << " halves";
  }
}

// Streams written out by hand for images of a few pixels: each way of
// counting, and each way a stream can be broken.
TEST(PackedArtwork, HandWrittenStreams) {
  const uint32_t kPattern = 0x030201;  // the bytes 1, 2, 3 as a pixel
  const struct {
    const char* what;
    Bytes stream;
    std::vector<uint32_t> pixels;  // one row
  } valid[] = {
      {"literals only", {0x60, 1, 2, 3, 4, 5, 6}, {kPattern, 0x060504}},
      {"a match overlapping what it writes", {0x32, 1, 2, 3, 3}, std::vector<uint32_t>(3, kPattern)},
      {"a literal count past the nibble",
       {0xF0, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3},
       std::vector<uint32_t>(6, kPattern)},
      {"a match length past the nibble", {0x3F, 1, 2, 3, 8, 3}, std::vector<uint32_t>(10, kPattern)},
  };
  for (const auto& c : valid) {
    Image image;
    ASSERT_TRUE(unpackArtwork(c.stream.data(), c.stream.size(), int32_t(c.pixels.size()), 1, image)) << c.what;
    EXPECT_EQ(image.width, int32_t(c.pixels.size())) << c.what;
    EXPECT_EQ(image.height, 1) << c.what;
    EXPECT_EQ(image.pixels, c.pixels) << c.what;
  }

  const struct {
    const char* what;
    Bytes stream;
    int32_t width, height;
  } broken[] = {
      {"empty", {}, 1, 1},
      {"fewer bytes than the image", {0x60, 1, 2, 3, 4, 5, 6}, 3, 1},
      {"a sequence after the image is full", {0x32, 1, 2, 3, 3, 0x10, 7}, 3, 1},
      {"literals past the stream's end", {0x90, 1, 2, 3}, 3, 1},
      {"offset 0", {0x32, 1, 2, 3, 0}, 3, 1},
      {"offset before the first byte", {0x32, 1, 2, 3, 4}, 3, 1},
      {"a match past the image", {0x33, 1, 2, 3, 3}, 3, 1},
      {"the stream ends in a match length", {0x3F, 1, 2, 3}, 10, 1},
      {"the stream ends in an offset", {0x32, 1, 2, 3, 0x83}, 3, 1},
      {"a number longer than four bytes", {0x32, 1, 2, 3, 0x83, 0x80, 0x80, 0x80, 0x00}, 3, 1},
      {"a literal count near 2^28", {0xF0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, 1, 1},
      {"no width", {0x30, 1, 2, 3}, 0, 1},
      {"negative height", {0x30, 1, 2, 3}, 1, -1},
      {"more pixels than any bitmap", {0x30, 1, 2, 3}, int32_t(kLargestArtwork), 2},
  };
  for (const auto& c : broken) {
    Image image;
    image.resize(1, 1);  // what an earlier load left
    EXPECT_FALSE(unpackArtwork(c.stream.data(), c.stream.size(), c.width, c.height, image)) << c.what;
    EXPECT_TRUE(image.empty() && image.width == 0 && image.height == 0) << c.what;
  }
}

// The 1x entry of a bitmap in the index; null when there is none.
const PackedArtwork* packedAt1x(int id) {
  const PackedArtwork* end = packedArtwork + packedArtworkCount;
  const PackedArtwork* art =
      std::find_if(packedArtwork, end, [id](const PackedArtwork& a) { return a.id == id && a.halves == 2; });
  return art == end ? nullptr : art;
}

Bytes streamOf(const PackedArtwork& art) {
  return Bytes(packedArtworkBytes + art.offset, packedArtworkBytes + art.offset + art.size);
}

TEST(PackedArtwork, RefusesEveryTruncation) {
  for (int id : {IDB_KNOB_MASK, IDB_Q_BUTTON1}) {
    const PackedArtwork* art = packedAt1x(id);
    ASSERT_NE(art, nullptr) << id;
    const Bytes stream = streamOf(*art);
    for (size_t size = 0; size < stream.size(); size++) {
      // A copy of just that size, so that a read past its end is one the sanitizer sees.
      const Bytes prefix(stream.begin(), stream.begin() + ptrdiff_t(size));
      Image image;
      ASSERT_FALSE(unpackArtwork(prefix.data(), prefix.size(), art->width, art->height, image)) << id << ": " << size;
      ASSERT_TRUE(image.empty());
    }
  }
}

// Random damage to real streams: refused, or unpacked to the right size when
// it hit only literals or left an offset still in range; never a crash (nor,
// under the sanitizers, an access outside the buffers).
TEST(PackedArtwork, SurvivesDamagedStreams) {
  std::mt19937 random(20240611);
  for (int id : {IDB_Q_BUTTON_ROW, IDB_KNOB_STRIP}) {
    const PackedArtwork* art = packedAt1x(id);
    ASSERT_NE(art, nullptr) << id;
    const Bytes original = streamOf(*art);
    for (int round = 0; round < 1000; round++) {
      Bytes stream = original;
      for (int flips = 1 + int(random() % 4); flips > 0; flips--)
        stream[random() % stream.size()] ^= uint8_t(1 + random() % 255);
      Image image;
      if (unpackArtwork(stream.data(), stream.size(), art->width, art->height, image)) {
        ASSERT_EQ(image.width, art->width);
        ASSERT_EQ(image.height, art->height);
        ASSERT_EQ(image.pixels.size(), size_t(art->width) * size_t(art->height));
      } else {
        ASSERT_TRUE(image.empty());
      }
    }
  }
}

}  // namespace
