// Worksheets for a class: the exercises that the drill shows for one set, level and count, made by
// the drill itself, and a printable page of them with their answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sheet {

// The seconds since midnight that seed the drill's exercises: a set is one of them.
inline constexpr int kLastSet = 86399;
// The most exercises a sheet holds.
inline constexpr int kMostExercises = 40;

// What a sheet is of.
struct Request {
  int level = 1;  // the menu's key, 1 to 4
  int count = 10;
  int set = 0;
};

// One exercise as the drill shows it: the sum and the product, and the answer's two numbers,
// each as its text on the screen ("-0.6", "0.81", "12").
struct Exercise {
  std::string sum;
  std::string product;
  std::string first;
  std::string second;
  friend bool operator==(const Exercise&, const Exercise&) = default;
};

// Why a request cannot be made into a sheet, in Japanese and English, or nothing when it can.
std::optional<std::string> problem(const Request& request);

// A set number from text: a whole number from 0 to kLastSet, written in ASCII digits and nothing
// else; nothing for any other text ("12a", "-1", "86400", "").
std::optional<int> parse_set(const std::string& text);

// The exercises of a valid request, in the order the drill shows them: the drill is played on a
// headless host with its clock at the set, and each exercise is taken as the drill states it.
std::vector<Exercise> exercises(const Request& request);

// A self-contained HTML page for printing on A4: the numbered exercises with room to write, then,
// on a page of its own, their answers.
std::string html(const Request& request, const std::vector<Exercise>& exercises);

}  // namespace sheet
