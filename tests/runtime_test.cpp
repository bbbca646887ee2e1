// The runtime's control and text operations: the operand stack, comparisons, subroutines, the
// arithmetic check, faults and their report, the program's end and the hand-over to the host.
#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "runtime/sjis.h"
#include "tests/runtime_probe.h"

namespace {

// The headless host playing a script of steps, a key's text or "close" for the window's close
// request, and recording every hand-over.
class RecordingHost : public headless::HeadlessHost {
 public:
  // Steps still to be played, taken from the front. A test fills it before the run, and what is
  // left afterwards shows how far the program got.
  std::deque<std::string> script;
  // One entry for each hand-over, in order, including those that do not wait (Wait::none), so a
  // test can compare the whole sequence.
  std::vector<rt::Wait> pumps;

  // Both lambdas hold this object's address, so a copy of the host would still play and record
  // into the original. The key source is passed on before `script` is constructed and must not be
  // called until construction is over. 4321.5 is the clock time that PfTIME reads back in
  // NumberConversions.
  RecordingHost() : HeadlessHost(KeySource([this] { return next_step(); }), 4321.5) {
    set_hand_over_observer([this](rt::Wait wait, const rt::Input&) { pumps.push_back(wait); });
  }

 private:
  std::optional<headless::Arrival> next_step() {
    if (script.empty()) return std::nullopt;
    // Moved out first, because pop_front destroys the element.
    std::string step = std::move(script.front());
    script.pop_front();
    // The word is reserved: a script cannot play "close" as a key's text.
    if (step == "close") return headless::Arrival{headless::Arrival::Kind::close, ""};
    return headless::Arrival{headless::Arrival::Kind::key, std::move(step)};
  }
};

// Tests look for it with rfind(text, 0) == 0, which is true only when the report starts with it;
// the module and line follow the trailing space.
const char kFaultHead[] = "続行不可能なエラーが発生しました ";

// Runs `steps` as the main routine on a fresh runtime; returns its exit code.
int run(RecordingHost& host, const std::function<void(rt::Runtime&)>& steps) {
  // The runtime lives for this one call, so operand stack and subroutine depth start afresh each
  // time. The host belongs to the caller and outlives it, which is why results are read from the
  // host afterwards.
  rt::Runtime r(host);
  return r.run([&] { steps(r); });
}

TEST(RuntimeTest, OperandStackIsEmptyAfterEachStatement) {
  const struct {
    const char* name;
    std::function<void(rt::Runtime&)> statement;
  } cases[] = {
      {"print",
       [](rt::Runtime& r) {
         r.PsPRINTs(0);
         r.PbFldConst("a");
         r.PsPRINT5(2);
         r.PsPRINTend();
       }},
      {"text form",
       [](rt::Runtime& r) {
         std::string k;
         // The number's text is left on the stack as an operand; the store below takes it off
         // again.
         r.PfSTR244(1.5f);
         r.PbStVar5(k);
       }},
      {"compare",
       [](rt::Runtime& r) {
         const std::string v = "1";
         r.PbFldVar5(v);
         r.PbFldConst("1");
         r.PbCMP5();
       }},
      {"empty test",
       [](rt::Runtime& r) {
         const std::string v;
         r.PbFldVar5(v);
         // The null operand has to be pushed like any other, since PbCMP5 takes two and faults
         // when it finds only one.
         r.PbFldNull();
         r.PbCMP5();
       }},
      {"key poll",
       [](rt::Runtime& r) {
         std::string k;
         // A poll pushes a text even when no key is there, an empty one, so each poll needs a
         // store to keep the stack level.
         r.PfINKEY24(0);
         r.PbStVar5(k);
       }},
      {"symbol",
       [](rt::Runtime& r) {
         const std::string v = "12";
         r.PbFldVar5(v);
         r.PsSYMBOL40(0, 0, 20, 110, 8, 8, 11, 0, -1, 1);
       }},
      {"set and copy",
       [](rt::Runtime& r) {
         std::string a, b;
         r.PbSetVar5(a, "x");
         r.PbMovVar5(b, a);
       }},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    // Starts at a value no case should give, so a statement that faults before the depth is read
    // cannot pass as 0.
    std::size_t depth = 99;
    EXPECT_EQ(run(host,
                  [&](rt::Runtime& r) {
                    c.statement(r);
                    // Read inside the run and before PsEND, which does not return; the runtime
                    // itself is gone once run() is back.
                    depth = r.stack_depth();
                    r.PsEND(0);
                  }),
              0)
        << c.name;
    EXPECT_EQ(depth, 0u) << c.name;
  }
}

TEST(RuntimeTest, TextsTravelThroughTheStack) {
  RecordingHost host;
  std::string a, b, k, copy;
  run(host, [&](rt::Runtime& r) {
    r.PbSetVar5(a, "A");
    r.PbMovVar5(copy, a);
    r.PbFldVar5(a);
    // Now "A" lies below "-.5", so the first store gives k the number and the second gives b the
    // "A". The text form drops the zero before the point.
    r.PfSTR244(-0.5f);
    r.PbStVar5(k);  // the top comes off first
    r.PbStVar5(b);
    r.PsEND(0);
  });
  EXPECT_EQ(k, "-.5");
  EXPECT_EQ(b, "A");
  EXPECT_EQ(copy, "A");
}

TEST(RuntimeTest, PopFromAnEmptyStackIsAFault) {
  const struct {
    const char* name;
    std::function<void(rt::Runtime&)> statement;
  } cases[] = {
      {"print", [](rt::Runtime& r) { r.PsPRINT5(0); }},
      {"store",
       [](rt::Runtime& r) {
         std::string v;
         r.PbStVar5(v);
       }},
      {"compare with one",
       [](rt::Runtime& r) {
         // One operand for an operation that needs two: the stack is not empty at the start, but
         // runs out during the compare.
         r.PbFldConst("1");
         r.PbCMP5();
       }},
      {"symbol", [](rt::Runtime& r) { r.PsSYMBOL40(0, 0, 0, 0, 8, 8, 7, 0, -1, 1); }},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    bool went_on = false;
    EXPECT_EQ(run(host,
                  [&](rt::Runtime& r) {
                    // Gives the report a line to name. No module is set, so the expected head says
                    // MAIN [120行]; the reason after it is not compared here.
                    r.PbSetCurLineDbg(120);
                    c.statement(r);
                    went_on = true;
                  }),
              1)
        << c.name;
    EXPECT_FALSE(went_on) << c.name;
    EXPECT_EQ(host.exit_code(), 1) << c.name;
    EXPECT_EQ(host.fault_text().rfind(std::string(kFaultHead) + "MAIN [120行]\n", 0), 0u)
        << host.fault_text();
  }
}

TEST(RuntimeTest, CompareIsByteEquality) {
  const struct {
    std::string left, right;
    bool equal;
  } cases[] = {
      {"1", "1", true},
      {"", "", true},
      {"1", "", false},
      {"1", "2", false},
      {"1", sjis::from_utf8("１"), false},  // a full-width digit is not the key "1"
      {"ab", "ba", false},
      {"a", std::string("a\0", 2), false},
      {sjis::from_utf8("と"), sjis::from_utf8("と"), true},
      {"Y", "y", false},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    // Starts as the wrong answer, so a run that ends before the compare fails the case.
    bool equal = !c.equal;
    run(host, [&](rt::Runtime& r) {
      r.PbFldVar5(c.left);
      r.PbFldConst(c.right);
      equal = r.PbCMP5();
      r.PsEND(0);
    });
    EXPECT_EQ(equal, c.equal) << c.left << " / " << c.right;
  }
}

TEST(RuntimeTest, GosubAndReturnKeepTheDepth) {
  RecordingHost host;
  std::vector<int> depths;
  EXPECT_EQ(run(host,
                [&](rt::Runtime& r) {
                  depths.push_back(r.gosub_depth());
                  // The lambda is the subroutine's body and runs inside this call, one level
                  // deeper. The depths are noted on the way in and out: 0, 1, 2, then 1 and 0 as
                  // each RETURN undoes its GOSUB.
                  r.PsGOSUB([&] {
                    depths.push_back(r.gosub_depth());
                    r.PsGOSUB([&] {
                      depths.push_back(r.gosub_depth());
                      r.PsRETURN();
                    });
                    depths.push_back(r.gosub_depth());
                    r.PsRETURN();
                  });
                  depths.push_back(r.gosub_depth());
                  r.PsEND(0);
                }),
            0);
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 2, 1, 0}));
}

TEST(RuntimeTest, UnbalancedSubroutinesAreFaults) {
  const struct {
    const char* name;
    std::function<void(rt::Runtime&)> statement;
  } cases[] = {
      {"RETURN without GOSUB", [](rt::Runtime& r) { r.PsRETURN(); }},
      {"second RETURN",
       [](rt::Runtime& r) {
         // This pair is balanced and brings the depth back to 0, so the RETURN after it has
         // nothing to return from.
         r.PsGOSUB([&] { r.PsRETURN(); });
         r.PsRETURN();
       }},
      {"subroutine without RETURN", [](rt::Runtime& r) { r.PsGOSUB([] {}); }},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    // No case calls PsEND: if the expected fault did not come, the main routine would run off its
    // end and give 0, not 1.
    EXPECT_EQ(run(host, c.statement), 1) << c.name;
    EXPECT_EQ(host.fault_text().rfind(kFaultHead, 0), 0u) << c.name;
  }
}

TEST(RuntimeTest, ArithmeticCheckFaultsOnlyOnNonFiniteResults) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double x;
    bool fault;
  } cases[] = {{0, false},           {-0.0, false},    {144, false},  {0.80999994, false},
               {3.4e38, false},      {-3.4e38, false}, {inf, true},   {-inf, true},
               {std::nan(""), true}, {1e39, true},     {-1e300, true}};
  // The limit is that of a single, about 3.4028e38, although the value is passed as a double:
  // 3.4e38 goes through, while 1e39 faults despite being finite as a double.
  for (const auto& c : cases) {
    RecordingHost host;
    double got = -1;
    const int code = run(host, [&](rt::Runtime& r) {
      got = r.PnErrSetCal(c.x);
      r.PsEND(0);
    });
    EXPECT_EQ(code, c.fault ? 1 : 0) << c.x;
    if (c.fault) {
      EXPECT_NE(host.fault_text().find("オーバーフロー"), std::string::npos) << host.fault_text();
    } else {
      EXPECT_EQ(got, c.x);
    }
  }
}

TEST(RuntimeTest, NumberConversions) {
  RecordingHost host;
  run(host, [&](rt::Runtime& r) {
    const struct {
      // `floor` goes down, so -0.5 gives -1, while `integer` goes to the nearest whole number,
      // with the halves here going to -1 and -3. 16.99999905 as a single would already be 17, so
      // its floor of 16 holds only if PnFInt works on the double unrounded.
      double x, floor;
      int integer;
    } cases[] = {{2.9, 2, 3}, {1, 1, 1}, {16.99999905, 16, 17}, {-0.5, -1, -1}, {-2.5, -3, -3}};
    for (const auto& c : cases) {
      EXPECT_EQ(r.PnFInt(c.x), c.floor) << c.x;
      EXPECT_EQ(r.PbFstInt(c.x), c.integer) << c.x;
      EXPECT_EQ(r.PbFstSng(c.x), static_cast<float>(c.x)) << c.x;
    }
    // Exact comparison is fine because 4321.5 has an exact single form.
    EXPECT_EQ(r.PfTIME(), 4321.5f);
    r.PsEND(0);
  });
}

TEST(RuntimeTest, ConversionsBeyondTheirRangeAreFaults) {
  const struct {
    const char* name;
    std::function<void(rt::Runtime&)> statement;
  } cases[] = {
      {"integer 3e9", [](rt::Runtime& r) { r.PbFstInt(3e9); }},
      {"integer NaN", [](rt::Runtime& r) { r.PbFstInt(std::nan("")); }},
      {"single 1e39", [](rt::Runtime& r) { r.PbFstSng(1e39); }},
      {"single -1e39", [](rt::Runtime& r) { r.PbFstSng(-1e39); }},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    // 3e9 is above 2147483647, the largest 32-bit int, and 1e39 is above the largest single. A
    // plain C++ cast of 3e9 or NaN to int is undefined, so the range has to be checked before
    // converting.
    EXPECT_EQ(run(host, c.statement), 1) << c.name;
    EXPECT_NE(host.fault_text().find("オーバーフロー"), std::string::npos) << c.name;
  }
}

TEST(RuntimeTest, FaultReportNamesTheModuleAndTheLastStatement) {
  RecordingHost host;
  const rt::ModuleControlBlock mcb{"FACTOR"};
  const int code = run(host, [&](rt::Runtime& r) {
    r.PbSetMcbMain(mcb);
    r.PbSetMcb(mcb);
    r.PbSetCurLineDbg(1260);
    // Replaces 1260: the report names only the line set last.
    r.PbSetCurLineDbg(1270);
    // The reason is passed without a line break; the report adds one after it.
    r.fault("理由");
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(host.ends(), 1);
  EXPECT_EQ(host.exit_code(), 1);
  EXPECT_EQ(host.fault_text(), "続行不可能なエラーが発生しました FACTOR [1270行]\n理由\n");
}

TEST(RuntimeTest, FaultFromAnOperationHasItsReasonOnTheNextLine) {
  RecordingHost host;
  const int code = run(host, [&](rt::Runtime& r) {
    r.PbSetMcbMain({"FACTOR"});
    r.PbSetCurLineDbg(400);
    r.PsRETURN();
  });
  EXPECT_EQ(code, 1);
  const std::string head = "続行不可能なエラーが発生しました FACTOR [400行]\n";
  // Must stop the test on failure, since substr below throws when the report is shorter than the
  // head.
  ASSERT_EQ(host.fault_text().rfind(head, 0), 0u) << host.fault_text();
  const std::string reason = host.fault_text().substr(head.size());
  EXPECT_GT(reason.size(), 1u);
  // The first line break found must be the last character. The wording is left open; only its
  // being a single non-empty line is fixed.
  EXPECT_EQ(reason.find('\n'), reason.size() - 1) << "one line: " << reason;
}

TEST(RuntimeTest, EndGivesExitCodeZeroAndNeverReturns) {
  RecordingHost host;
  bool went_on = false;
  EXPECT_EQ(run(host,
                [&](rt::Runtime& r) {
                  // Ends from inside a subroutine: the RETURN that never comes is not a fault
                  // here, because PsEND leaves all levels at once.
                  r.PsGOSUB([&] { r.PsEND(0); });
                  went_on = true;
                }),
            0);
  EXPECT_FALSE(went_on);
  EXPECT_EQ(host.ends(), 1);
  EXPECT_EQ(host.exit_code(), 0);
  EXPECT_EQ(host.fault_text(), "");
}

TEST(RuntimeTest, CloseRequestEndsTheProgramAtAnyWait) {
  // A key wait as the drill polls, and a line input, each with keys before the close.
  const struct {
    const char* name;
    std::deque<std::string> script;
    std::function<void(rt::Runtime&)> wait;
  } cases[] = {
      {"key wait",
       {"close"},
       [](rt::Runtime& r) {
         // Only a key ends this loop. The first check returns at once as nothing was polled yet;
         // the empty poll then makes the second check wait, and there the close request arrives.
         for (std::string key; key.empty();) {
           r.PbCheckTrapMsg();
           r.PfINKEY24(0);
           r.PbStVar5(key);
         }
       }},
      {"line input",
       {"1", "2", "close"},
       [](rt::Runtime& r) {
         float num = 0;
         r.PsINPUTs(0, 0);
         // Two digits are typed without {Enter}, so the close comes while the input is still
         // unfinished.
         r.PsINPUT({rt::InputItem{&num, 2}});
       }},
  };
  for (const auto& c : cases) {
    RecordingHost host;
    host.script = c.script;
    bool went_on = false;
    EXPECT_EQ(run(host,
                  [&](rt::Runtime& r) {
                    c.wait(r);
                    went_on = true;
                  }),
              0)
        << c.name;
    EXPECT_FALSE(went_on) << c.name;
    EXPECT_EQ(host.ends(), 1) << c.name;
    EXPECT_EQ(host.exit_code(), 0) << c.name;
    EXPECT_EQ(host.fault_text(), "") << c.name;
    // An empty script proves that the close step was reached, and that the run did not end with
    // code 0 for another reason.
    EXPECT_TRUE(host.script.empty()) << c.name;
  }
}

TEST(RuntimeTest, CheckTrapMsgBlocksOnlyAfterAPollFoundNothing) {
  RecordingHost host;
  host.script = {"5"};
  std::string key;
  run(host, [&](rt::Runtime& r) {
    r.PbCheckTrapMsg();  // no poll yet: returns at once
    r.PfINKEY24(0);      // nothing there
    r.PbStVar5(key);
    r.PbCheckTrapMsg();  // waits; the host gives "5"
    r.PbCheckTrapMsg();  // the empty poll counts once
    r.PfINKEY24(0);
    r.PbStVar5(key);
    r.PbCheckTrapMsg();  // the poll found a key
    // Put straight into the input, past the script, so the next poll finds it without a hand-over.
    r.input().push_key("6");
    r.PfINKEY24(0);
    r.PbStVar5(key);
    r.PfINKEY24(0);  // empty again, but a key arrives before the next hand-over
    r.PbStVar5(key);
    r.input().push_key("7");
    r.PbCheckTrapMsg();
    r.PsEND(0);
  });
  using W = rt::Wait;
  // Five calls of PbCheckTrapMsg give five entries, and the polls add none. Only the second call
  // waits, as it alone follows an empty poll with no key come in since.
  EXPECT_EQ(host.pumps, (std::vector<W>{W::none, W::key, W::none, W::none, W::none}));
}

TEST(RuntimeTest, ScreenAndSoundOperations) {
  RecordingHost host;
  std::vector<int> colors;
  const int code = run(host, [&](rt::Runtime& r) {
    r.PsWINDOW1(0, 0, 0, 0, 0, 640, 500);
    r.PsCOLOR(0, 7, 0, 7, 0, 15);
    colors.push_back(r.text_color());
    r.PsCOLOR(0, 5, 0, 0, 0, 1);
    colors.push_back(r.text_color());
    // With 16 colours, 19 becomes 19 - 16 = 3.
    r.PsCOLOR(0, 19, 0, 0, 0, 1);  // beyond the palette: wrapped into it
    colors.push_back(r.text_color());
    r.PsLOCATE(0, 5, 23, 0, 3);
    EXPECT_EQ(rt::RuntimeProbe::screen(r).cursor_col(), 5);
    EXPECT_EQ(rt::RuntimeProbe::screen(r).cursor_row(), 23);
    // Marks the cell at the cursor, so that the check after PsCLS cannot pass on a cell that was
    // blank all along.
    rt::RuntimeProbe::screen(r).write_text("x", 3);
    r.PsCLS(0, 0);
    EXPECT_FALSE(rt::RuntimeProbe::screen(r).cell(5, 23).written);
    r.PsBEEP();
    r.PsBEEP();
    r.PsEND(0);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(colors, (std::vector<int>{7, 5, 3}));
  EXPECT_EQ(host.beeps(), 2u);
}

TEST(RuntimeTest, WindowOfAnotherSizeIsAFault) {
  RecordingHost host;
  // PsWINDOW1 accepts 640 by 500 in the test above; the size is checked, not adapted to.
  EXPECT_EQ(run(host, [](rt::Runtime& r) { r.PsWINDOW1(0, 0, 0, 0, 0, 800, 600); }), 1);
  EXPECT_EQ(host.fault_text().rfind(kFaultHead, 0), 0u);
}

TEST(RuntimeTest, FallingOffTheMainRoutineEndsLikeEnd) {
  RecordingHost host;
  // Unlike a subroutine, which faults without its RETURN, the main routine may simply stop; the
  // host is still told of the end exactly once.
  EXPECT_EQ(run(host, [](rt::Runtime&) {}), 0);
  EXPECT_EQ(host.ends(), 1);
  EXPECT_EQ(host.exit_code(), 0);
}

}  // namespace
