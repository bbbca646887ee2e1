// The sheet's page: a header on the first page and a short one on the others, every page numbered,
// the exercises in the form and number to a page asked for, and their answers on a page of their
// own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/sheet/expression.h"
#include "host/sheet/sheet.h"

namespace {

// The page's text as a reader sees it: its stylesheet and tags left out.
std::string text_of(const std::string& html) {
  std::string out;
  const std::size_t body = html.find("<body>");
  bool in_tag = false;
  for (std::size_t i = body == std::string::npos ? 0 : body; i < html.size(); ++i) {
    if (html[i] == '<') in_tag = true;
    if (!in_tag) out += html[i];
    if (html[i] == '>') in_tag = false;
  }
  return out;
}

// The printed pages' markup, one string each.
std::vector<std::string> pages_of(const std::string& html) {
  std::vector<std::string> out;
  const std::string mark = "<section class=\"page";
  for (std::size_t at = html.find(mark); at != std::string::npos;) {
    const std::size_t next = html.find(mark, at + 1);
    out.push_back(html.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  return out;
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SheetPageTest, PagesHoldTheirHeadersExercisesAndAnswers) {
  using sheet::Form;
  for (const Form form : {Form::expression, Form::sum_product}) {
    for (const int per_page : {10, 20}) {
      const sheet::Request r{4, 23, 4321, form, per_page};
      const std::string label =
          std::string(sheet::form_name(form)) + " " + std::to_string(per_page);
      const std::vector<sheet::Exercise> list = sheet::exercises(r);
      ASSERT_EQ(list.size(), 23u);
      const std::string html = sheet::html(r, list);
      const std::vector<std::string> pages = pages_of(html);
      const int question_pages = (23 + per_page - 1) / per_page;
      ASSERT_EQ(pages.size(), static_cast<std::size_t>(question_pages + 1)) << label;
      const std::string total = std::to_string(pages.size());
      for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string text = text_of(pages[i]);
        const bool first = i == 0;
        EXPECT_NE(text.find("因数分解の練習 4．混合 セット 4321"), std::string::npos) << label;
        EXPECT_NE(text.find(std::to_string(i + 1) + "／" + total), std::string::npos) << label;
        // The learner's fields, the score box and the instruction on the first page only.
        for (const char* field : {"年", "組", "番", "名前", "日付", "／23"}) {
          EXPECT_EQ(text.find(field) != std::string::npos, first) << label << " " << i << field;
        }
        const char* instruction =
            form == Form::expression ? "次の式を因数分解しなさい。" : "次の２数を求めなさい。";
        EXPECT_EQ(text.find(instruction) != std::string::npos, first) << label << " " << i;
        // No ASCII hyphen stands for a minus.
        EXPECT_EQ(text.find('-'), std::string::npos) << label << " " << i;
      }
      // Each question page holds its share of the exercises, in order; the answer page all the
      // answers, in order, and no question.
      for (std::size_t n = 0; n < list.size(); ++n) {
        const sheet::Exercise& e = list[n];
        const std::string& page = pages[n / static_cast<std::size_t>(per_page)];
        const std::string question = form == Form::expression
                                         ? sheet::expression_text(e.p, e.q)
                                         : "たして " + sheet::shown_text(e.sum) + "、かけて " +
                                               sheet::shown_text(e.product) + " となる２数";
        const std::string answer = form == Form::expression ? sheet::factors_text(e.a, e.b)
                                                            : sheet::shown_text(e.first) + " と " +
                                                                  sheet::shown_text(e.second);
        const std::string number = std::to_string(n + 1);
        EXPECT_NE(text_of(page).find(number + question), std::string::npos) << label << number;
        EXPECT_NE(text_of(pages.back()).find(number + answer), std::string::npos)
            << label << number;
      }
      for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
        const std::size_t items = count_of(pages[i], "<li>");
        EXPECT_EQ(items, i + 2 < pages.size() ? per_page : 23 - i * per_page) << label << i;
      }
      EXPECT_EQ(count_of(pages.back(), "<li>"), 23u) << label;
      EXPECT_EQ(count_of(pages.back(), "class=\"question\""), 0u) << label;
      EXPECT_NE(text_of(pages.back()).find("解答 因数分解の練習"), std::string::npos) << label;
    }
  }
}

TEST(SheetPageTest, TextsAreEscapedAndThePageIsTheSameEveryTime) {
  const sheet::Request r{2, 3, 7, sheet::Form::sum_product, 10};
  const std::vector<sheet::Exercise> odd = {{"<b>", "&", "\"", "'", 1, 1, 1, 0}};
  const std::string html = sheet::html(r, odd);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;"), std::string::npos);
  EXPECT_NE(html.find("&amp;"), std::string::npos);
  EXPECT_EQ(sheet::html(r, sheet::exercises(r)), sheet::html(r, sheet::exercises(r)));
  // The stylesheet travels inside the page: it stands alone.
  EXPECT_NE(html.find("<style>\n/* A worksheet's pages"), std::string::npos);
  EXPECT_EQ(html.find("<link"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
}

}  // namespace
