// The drill's fixed texts as the learner reads them; stored in Shift-JIS for the screen.
#include "drill/texts.h"

#include "runtime/sjis.h"

namespace drill {

const Texts& texts() {
  static const Texts t = [] {
    Texts x;
    // Between a level's name and its description: two one-byte blanks and a full-width one, or
    // the other way round, as the lines were laid out to read.
    const struct {
      std::string* text;
      const char* utf8;
    } readable[] = {
        {&x.title, "　　因数分解の練習"},
        {&x.level_lines[0], "１．基礎  　基礎的な因数分解をしよう。"},
        {&x.level_lines[1], "２．応用　  少し難しい因数分解をしよう。"},
        {&x.level_lines[2], "３．小数  　小数の因数分解をしよう。"},
        {&x.level_lines[3], "４．混合　  色々な数の因数分解をしよう。"},
        {&x.menu_prompt, "１から４の数字を押して下さい。"},
        {&x.count_prompt, "演習する回数を入力して下さい。"},
        {&x.end_prompt, "終了しますか。（Ｙ＝１，メニュー＝９）"},
        {&x.sum_caption, "たして"},
        {&x.product_caption, "かけて"},
        {&x.and_word, "と"},
        {&x.hint_product, "、かけて"},
        {&x.hint_request, "となる２数がわかったら、エンターキーを押して下さい。"},
        {&x.answer_banner, "解答は、次の２数です。"},
        {&x.continue_prompt, "エンターキーを押して下さい。"},
    };
    for (const auto& r : readable) *r.text = sjis::from_utf8(r.utf8);
    x.answer_banner.append(55, ' ');
    return x;
  }();
  return t;
}

}  // namespace drill
