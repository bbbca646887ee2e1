// Worksheets for a class: the exercises that the drill shows for one set, level and count, made by
// the drill itself, each problem once, or a round's missed exercises as a list; and a printable
// page of them with their answers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// The seconds since midnight that seed the drill's exercises: a set is one of them.
inline constexpr int kLastSet = 86399;
// The most exercises a sheet holds.
inline constexpr int kMostExercises = 40;
// The most exercises a list may name, repeats included (a long round's missed ones).
inline constexpr int kMostListed = 200;

// How the exercises are asked: "x² + 5x + 6" to factor, or the drill's own "たして 5、かけて 6
// となる２数".
enum class Form { expression, sum_product };

// What a sheet is of.
struct Request {
  int level = 1;  // the menu's key, 1 to 4
  int count = 10;
  int set = 0;
  Form form = Form::expression;
  int per_page = 20;  // exercises on a page: 10 or 20
  // A sheet of a round's missed exercises, given as a list: titled so, without a set, count
  // exercises long.
  bool missed = false;
};

// One exercise as the drill makes it: the sum p and the product q, and the answer's two numbers a
// and b, each as its value and as its text on the screen ("-0.6", "0.81", "12").
struct Exercise {
  std::string sum;
  std::string product;
  std::string first;
  std::string second;
  float p = 0;
  float q = 0;
  float a = 0;
  float b = 0;
  friend bool operator==(const Exercise&, const Exercise&) = default;
};

// The most exercises a sheet of `level` holds: kMostExercises, or fewer where the level has fewer
// different problems (level 1: 20, level 3: 18).
int most_exercises(int level);

// Why a request cannot be made into a sheet, in Japanese and English, or nothing when it can.
std::optional<std::string> problem(const Request& request);

// A set number from text: a whole number from 0 to kLastSet, written in ASCII digits and nothing
// else; nothing for any other text ("12a", "-1", "86400", "").
std::optional<int> parse_set(const std::string& text);

// A form by its name, "expression" or "sum-product"; nothing for any other text.
std::optional<Form> parse_form(const std::string& text);

// The form's name, as parse_form takes it.
const char* form_name(Form form);

// The exercises of a valid request: the drill is played on a headless host with its clock at the
// set, and its exercises are taken as it states them, in its order, each problem (its sum and
// product) once, passing over one already taken, until there are as many as the count.
std::vector<Exercise> exercises(const Request& request);

// One exercise of a list as it is written down: the sum, the product and the pair, each as the
// drill shows it ("-0.6", "0.09", "-0.3", "-0.3").
struct Listed {
  std::string sum;
  std::string product;
  std::string first;
  std::string second;
};

// What a list came to: its exercises for a sheet, or why it makes none.
struct ListRead {
  std::vector<Exercise> exercises;
  std::optional<std::string> problem;  // in Japanese and English, naming the exercise at fault
};

// The exercises of a list for a sheet of `level`, each problem once (a problem listed again is
// left out), in the list's order. Each must be one the drill gives at that level: its pair two
// numbers that the level draws (in either order), its sum and product theirs as the drill
// computes and shows them. A list of none, of more than kMostListed, or of more than
// kMostExercises different problems makes no sheet. The exercises carry the drill's own values
// and texts, so that the sheet's expressions and answers are exact ("0.81" for 0.9 × 0.9).
ListRead read_listed(int level, const std::vector<Listed>& listed);

// A list as the worksheet page's address and factor-drill --missed write it: each exercise as
// "p,q,a,b", the exercises joined by ";" ("-0.6,0.09,-0.3,-0.3;5,6,2,3"); then as read_listed.
// A number is written as the drill shows it: "-" or not, digits, and a point with one or two
// digits or none.
ListRead read_list(int level, std::string_view text);

// The list's text for `listed`, as read_list reads it.
std::string list_text(const std::vector<Listed>& listed);

// A self-contained HTML page for printing on A4: a header with the title (the level and the set,
// or the level and 「間違えた問題」 for a missed sheet), the learner's year, class, number, name
// and date, a score box and the instruction; the exercises in the request's form and per_page to
// a page, each with room to write, and on a page of its own their answers.
// Every page is numbered ("2／3"); the page is the same wherever it is made, byte for byte.
std::string html(const Request& request, const std::vector<Exercise>& exercises);

}  // namespace sheet
