// Where the number board puts its captions and numbers, in pixels of the 640 x 500 drawing area:
// the sum on the left, the product on the right, the two answer numbers under them.
#pragma once

namespace drill::board {

inline constexpr int kSumX = 20;        // left edge of the sum, its caption and the first number
inline constexpr int kProductX = 330;   // left edge of the product, its caption and the second
inline constexpr int kCaptionY = 10;    // top of the captions "たして" and "かけて"
inline constexpr int kCaptionMag = 4;   // the captions' magnification, both ways
inline constexpr int kQuestionY = 110;  // top of the sum and the product
inline constexpr int kAnswerY = 300;    // top of the two answer numbers and the word between
inline constexpr int kAndWordX = 250;   // left edge of "と", drawn at half the digits' size

}  // namespace drill::board
