// The sheet's page: HTML of the exercises, their header and their answers, with the stylesheet
// that the worksheet page also uses.
#include <string>

#include "host/html_text.h"
#include "host/sheet/expression.h"
#include "host/sheet/sheet.h"
#include "host/sheet/sheet_style.h"

namespace sheet {
namespace {

// Indexed by level minus one, so the order must follow the levels 1 to 4.
constexpr const char* kLevelNames[] = {"基礎", "応用", "小数", "混合"};

using host::html_escaped;

// "x² + 5x + 6" with its x marked as the unknown.
std::string marked_unknown(const std::string& text) {
  // Going byte by byte is sound for UTF-8: every byte of a multi-byte character is 0x80 or above,
  // so none can be mistaken for "x". The result is markup, so escaping it afterwards would show
  // the tags as text.
  std::string out;
  for (const char c : text) {
    if (c == 'x') {
      out += "<var>x</var>";
    } else {
      out += c;
    }
  }
  return out;
}

// A page's number among all of them: "2／3".
std::string page_number(int page, int pages) {
  return "<p class=\"page-no\">" + std::to_string(page) + "／" + std::to_string(pages) + "</p>";
}

std::string question(Form form, const Exercise& e) {
  // The expression is built from the numeric p and q, the other form from the drill's own texts,
  // in which just the minus sign is changed.
  if (form == Form::expression) {
    return "<span class=\"question\">" + marked_unknown(expression_text(e.p, e.q)) +
           "</span><span class=\"write\">= (<span class=\"box\"></span>)(<span "
           "class=\"box\"></span>)</span>";
  }
  return "<span class=\"question\">たして " + html_escaped(shown_text(e.sum)) + "、かけて " +
         html_escaped(shown_text(e.product)) +
         " となる２数</span><span class=\"write\"><span class=\"box\"></span>と<span "
         "class=\"box\"></span></span>";
}

std::string answer(Form form, const Exercise& e) {
  // The factors come with the smaller magnitude first, while the pair below keeps the exercise's
  // own order: 3 and 2 give "(x + 2)(x + 3)" here but "3 と 2" there.
  if (form == Form::expression) return marked_unknown(factors_text(e.a, e.b));
  return html_escaped(shown_text(e.first)) + " と " + html_escaped(shown_text(e.second));
}

// `content` goes in as it is, so the caller must have escaped it.
std::string item(int number, const std::string& content) {
  return "<li><span class=\"no\">" + std::to_string(number) + "</span>" + content + "</li>\n";
}

}  // namespace

std::string html(const Request& r, const std::vector<Exercise>& list) {
  // The mask keeps the index within the four names whatever the level: 4 gives 3, and 5 would wrap
  // to 0.
  const std::string title =
      "因数分解の練習 " + std::to_string(r.level) + "．" + kLevelNames[(r.level - 1) & 3] +
      (r.missed ? std::string(" 間違えた問題") : " セット " + std::to_string(r.set));
  // Any value other than 10 counts as 20, so the division below cannot be by zero.
  const int per_page = r.per_page == 10 ? 10 : 20;
  const int count = static_cast<int>(list.size());
  // Rounded up: 21 exercises at 20 a page give (21 + 19) / 20 = 2. An empty list still gets one
  // page, with its header.
  const int question_pages = count == 0 ? 1 : (count + per_page - 1) / per_page;
  // The answers count as one page, however many lists they hold.
  const int pages = question_pages + 1;
  const bool expression = r.form == Form::expression;
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      html_escaped(title) + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n" +
      "<main class=\"sheet " + form_name(r.form) + " per-" + std::to_string(per_page) + "\">\n";
  for (int page = 1; page <= question_pages; ++page) {
    out += "<section class=\"page\">\n<header class=\"head\">";
    if (page == 1) {
      out += "<h1 class=\"title\">" + html_escaped(title) + "</h1>" + page_number(page, pages) +
             "</header>\n<div class=\"who\"><p class=\"fields\"><span class=\"blank\"></span>年"
             "<span class=\"blank\"></span>組<span class=\"blank\"></span>番　名前<span "
             "class=\"line\"></span></p><p class=\"date\">日付<span class=\"line\"></span></p>"
             "<p class=\"score\">／" +
             std::to_string(count) + "</p></div>\n<p class=\"instruction\">" +
             (expression ? "次の式を因数分解しなさい。" : "次の２数を求めなさい。") + "</p>\n";
    } else {
      out += "<p class=\"title\">" + html_escaped(title) + "</p>" + page_number(page, pages) +
             "</header>\n";
    }
    out += "<ol class=\"problems\">\n";
    // Page 2 at 20 a page takes indices 20 to 39, or up to the last exercise; numbers run on
    // across pages.
    for (int i = (page - 1) * per_page; i < count && i < page * per_page; ++i) {
      out += item(i + 1, question(r.form, list[static_cast<std::size_t>(i)]));
    }
    out += "</ol>\n</section>\n";
  }
  out += "<section class=\"page answers\">\n<header class=\"head\"><h2 class=\"title\">解答 " +
         html_escaped(title) + "</h2>" + page_number(pages, pages) + "</header>\n";
  // One list per question page, cut at the same indices, so each answer carries its question's
  // number.
  for (int page = 1; page <= question_pages; ++page) {
    out += "<ol class=\"key\">\n";
    for (int i = (page - 1) * per_page; i < count && i < page * per_page; ++i) {
      out += item(i + 1, answer(r.form, list[static_cast<std::size_t>(i)]));
    }
    out += "</ol>\n";
  }
  return out + "</section>\n</main>\n</body>\n</html>\n";
}

}  // namespace sheet
