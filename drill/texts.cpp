// The drill's fixed texts as the learner reads them; stored in Shift-JIS for the screen.
#include "drill/texts.h"

#include "runtime/sjis.h"

namespace drill {

const Texts& texts() {
  static const Texts t = [] {
    Texts x;
    x.title = sjis::from_utf8("　　因数分解の練習");
    // Between a level's name and its description: two one-byte blanks and a full-width one, or
    // the other way round, as the lines were laid out to read.
    x.level_lines[0] = sjis::from_utf8("１．基礎  　基礎的な因数分解をしよう。");
    x.level_lines[1] = sjis::from_utf8("２．応用　  少し難しい因数分解をしよう。");
    x.level_lines[2] = sjis::from_utf8("３．小数  　小数の因数分解をしよう。");
    x.level_lines[3] = sjis::from_utf8("４．混合　  色々な数の因数分解をしよう。");
    x.menu_prompt = sjis::from_utf8("１から４の数字を押して下さい。");
    x.count_prompt = sjis::from_utf8("演習する回数を入力して下さい。");
    x.end_prompt = sjis::from_utf8("終了しますか。（Ｙ＝１，メニュー＝９）");
    x.sum_caption = sjis::from_utf8("たして");
    x.product_caption = sjis::from_utf8("かけて");
    x.and_word = sjis::from_utf8("と");
    x.hint_product = sjis::from_utf8("、かけて");
    x.hint_request = sjis::from_utf8("となる２数がわかったら、エンターキーを押して下さい。");
    x.answer_banner = sjis::from_utf8("解答は、次の２数です。") + std::string(55, ' ');
    x.continue_prompt = sjis::from_utf8("エンターキーを押して下さい。");
    return x;
  }();
  return t;
}

}  // namespace drill
