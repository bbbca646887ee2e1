// The drill's fixed texts, in Shift-JIS, converted once from the readable forms in texts.cpp.
#pragma once

#include <string>

namespace drill {

struct Texts {
  std::string title;            // "　　因数分解の練習"
  std::string level_lines[4];   // "１．基礎  　基礎的な因数分解をしよう。" ...
  std::string menu_prompt;      // "１から４の数字を押して下さい。"
  std::string count_prompt;     // "演習する回数を入力して下さい。"
  std::string end_prompt;       // "終了しますか。（Ｙ＝１，メニュー＝９）"
  std::string sum_caption;      // "たして"
  std::string product_caption;  // "かけて"
  std::string and_word;         // "と"
  std::string hint_product;     // "、かけて"
  std::string hint_request;  // "となる２数がわかったら、エンターキーを押して下さい。"
  std::string answer_banner;    // "解答は、次の２数です。" and 55 blanks
  std::string continue_prompt;  // "エンターキーを押して下さい。"
};

// The texts, made on first use and kept for the whole run.
const Texts& texts();

}  // namespace drill
