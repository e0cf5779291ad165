// The alpha mask made from an image's colours.
#include <gtest/gtest.h>

#include <climits>

#include "platform/kitimage/KitImage.h"
#include "lib/image/ZepComputeMaskFromColor.h"

namespace {

// The game's parameters: every pixel's alpha becomes the mean of its channels.
bool GameMask(CKitImage& image) {
  return ZepComputeMaskFromColor(image, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, INT_MAX, INT_MAX);
}

}  // namespace

TEST(MaskFromColor, MeanOfTheChannels) {
  CKitImage image(3, 1, 24);
  ASSERT_TRUE(image.AlphaCreate());
  image.SetPixelColor(0, 0, KitRGB(30, 60, 90));
  image.SetPixelColor(1, 0, KitRGB(255, 255, 255));
  image.SetPixelColor(2, 0, KitRGB(0, 0, 1));
  ASSERT_TRUE(GameMask(image));
  EXPECT_EQ(image.AlphaGet(0, 0), 60);
  EXPECT_EQ(image.AlphaGet(1, 0), 255);
  EXPECT_EQ(image.AlphaGet(2, 0), 0);
}

TEST(MaskFromColor, WithoutAlphaChannelNothingChanges) {
  CKitImage image(2, 2, 24);
  image.SetPixelColor(0, 0, KitRGB(30, 60, 90));
  EXPECT_FALSE(GameMask(image));
  EXPECT_FALSE(image.AlphaIsValid());
  CKitImage empty;
  EXPECT_FALSE(GameMask(empty));
}

TEST(MaskFromColor, RangesRectangleFactorsAndClamping) {
  // 4 x 3, rows counted from the top in the rectangle.
  CKitImage image(4, 3, 24);
  ASSERT_TRUE(image.AlphaCreate());
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 4; x++) image.SetPixelColor(x, 2 - y, KitRGB((BYTE)(x * 50), 100, (BYTE)(y * 100)));
  // Only the top row's columns 1..2, and only red from 40 to 255.
  ASSERT_TRUE(ZepComputeMaskFromColor(image, 1, 1, 1, 0, 0, 0, 1, 1, 1, 40, 0, 0, 255, 255, 255, 0, 0, 2, 0));
  EXPECT_EQ(image.AlphaGet(0, 2), 255);               // red 0: out of range
  EXPECT_EQ(image.AlphaGet(1, 2), (50 + 100 + 0) / 3);
  EXPECT_EQ(image.AlphaGet(2, 2), (100 + 100 + 0) / 3);
  EXPECT_EQ(image.AlphaGet(3, 2), 255);               // outside the rectangle
  EXPECT_EQ(image.AlphaGet(1, 1), 255);
  // Factors, addends and divisors per channel, truncating; results clamped.
  ASSERT_TRUE(ZepComputeMaskFromColor(image, 3, 0, 0, -10, 0, 0, 2, 1, 1, 0, 0, 0, 255, 255, 255, -5, -5, 100, 100));
  EXPECT_EQ(image.AlphaGet(1, 0), (3 * 50 - 10) / 2 / 3);
  EXPECT_EQ(image.AlphaGet(0, 0), 0);  // (0 * 3 - 10) / 2 / 3 is below 0
  ASSERT_TRUE(ZepComputeMaskFromColor(image, 100, 100, 100, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, 3, 2));
  EXPECT_EQ(image.AlphaGet(3, 2), 255);
  // A divisor of 0 is refused.
  EXPECT_FALSE(ZepComputeMaskFromColor(image, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, 3, 2));
}
