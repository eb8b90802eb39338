#include "calc/calculation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using calc::CalcInputs;
using calc::CalcOutcome;
using calc::NumberFormat;
using calc::RunCalculation;
using calc::RunError;

const NumberFormat kFinnish{","};
constexpr auto kLeft = std::nullopt;  // the label is left alone
const std::string kFill = "Täytä tiedot!";
const std::string kTooLarge = "Liian suuri luku!";

struct WorkedRun {
  const char* name;
  CalcInputs in;
  std::int16_t gramsBefore;
  std::int16_t gramsAfter;
  std::optional<std::string> pullot, aika, promillet, message;
};

enum Sex { kNone, kMan, kWoman };

CalcInputs ReadyMade(int row, const char* count, const char* paino, const char* jaika, Sex sex) {
  return {.Valmis = true,
          .List1 = row,
          .Valmiskpl = count,
          .Paino = paino,
          .JAika = jaika,
          .Mies = sex == kMan,
          .Nainen = sex == kWoman};
}

TEST(RunCalculation, WorkedRuns) {
  const CalcInputs own{
      .Oma = true, .Prosentti = "50", .Desit = "3,9", .Paino = "80", .JAika = "0", .Mies = true};
  const CalcInputs both{.Valmis = true,
                        .Oma = true,
                        .List1 = 1,
                        .Prosentti = "40",
                        .Desit = "1",
                        .Omakpl = "2",
                        .Paino = "70",
                        .JAika = "1",
                        .Nainen = true};

  const WorkedRun runs[] = {
      {"man", ReadyMade(1, "1", "80", "2", kMan), 0, 158, "13,2", "19,8", "2,37", kLeft},
      {"woman", ReadyMade(1, "1", "80", "2", kWoman), 0, 158, "13,2", "19,8", "2,69", kLeft},
      {"one beer", ReadyMade(0, "1", "70", "0", kMan), 0, 12, "1", "1,7", "0,23", kLeft},
      {"halves to even", ReadyMade(3, "2,5", "80", "1", kMan), 0, 262, "21,8", "32,8", "4,23",
       kLeft},
      {"own drink", own, 0, 154, "12,8", "19,2", "2,57", kLeft},
      {"both", both, 0, 221, "18,4", "31,6", "4,63", kLeft},
      {"nothing selected", ReadyMade(-1, "1", "80", "1", kMan), 0, 0, "0", "0", "0", kLeft},
      {"nothing selected keeps grams", ReadyMade(-1, "1", "80", "1", kMan), 158, 158, "13,2",
       "19,8", "2,5", kLeft},
      {"count not a number", ReadyMade(0, "abc", "80", "1", kMan), 0, 12, kLeft, kLeft, kLeft,
       kFill},
      {"count too large", ReadyMade(1, "999", "80", "1", kMan), 0, 158, kLeft, kLeft, kLeft,
       kTooLarge},
      {"negative per mille shows 0", ReadyMade(0, "1", "80", "5", kMan), 0, 12, "1", "1,5", "0",
       kLeft},
      {"no sex chosen", ReadyMade(1, "1", "80", "1", kNone), 0, 158, "13,2", "19,8", kLeft, kFill},
      {"no drinking time", ReadyMade(1, "1", "80", "", kMan), 0, 158, "13,2", "19,8", kLeft, kFill},
      // Division by zero is reported like the 0/0 below it instead of passing in silence.
      {"weight 0", ReadyMade(1, "1", "0", "1", kMan), 0, 158, "13,2", kLeft, kLeft, kTooLarge},
      {"weight 0, no alcohol", ReadyMade(1, "0", "0", "1", kMan), 0, 0, "0", kLeft, kLeft,
       kTooLarge},
      {"per mille beyond 16 bits", ReadyMade(22, "1", "1", "0", kMan), 0, 316, "26,4", "3160",
       kLeft, kTooLarge},
      {"nothing ticked, nothing shown yet", CalcInputs{}, 0, 0, kLeft, kLeft, kLeft, kFill},
      {"nothing ticked after a run", CalcInputs{.Promillet = "1,23"}, 42, 42, kLeft, kLeft, kLeft,
       kLeft},
  };
  for (const WorkedRun& run : runs) {
    SCOPED_TRACE(run.name);
    const CalcOutcome out = RunCalculation(run.in, run.gramsBefore, kFinnish);
    EXPECT_EQ(out.Grams, run.gramsAfter);
    EXPECT_EQ(out.Pullot, run.pullot);
    EXPECT_EQ(out.Aika, run.aika);
    EXPECT_EQ(out.Promillet, run.promillet);
    EXPECT_EQ(out.Message, run.message);
    EXPECT_EQ(out.Error.has_value(), run.message.has_value());
  }
}

TEST(RunCalculation, ReportsWhichErrorStoppedTheRun) {
  EXPECT_EQ(RunCalculation(ReadyMade(1, "1", "0", "1", kMan), 0, kFinnish).Error,
            RunError::DivisionByZero);
  EXPECT_EQ(RunCalculation(ReadyMade(1, "1", "x", "1", kMan), 0, kFinnish).Error,
            RunError::TypeMismatch);
  EXPECT_EQ(RunCalculation(ReadyMade(1, "0", "0", "1", kMan), 0, kFinnish).Error,
            RunError::Overflow);
}

TEST(RunCalculation, FollowsTheLocaleConvention) {
  const CalcOutcome out = RunCalculation(ReadyMade(1, "1", "80", "2", kMan), 0, NumberFormat{"."});
  EXPECT_EQ(out.Pullot, "13.2");
  EXPECT_EQ(out.Aika, "19.8");
  EXPECT_EQ(out.Promillet, "2.37");

  EXPECT_EQ(RunCalculation(ReadyMade(3, "2,5", "80", "1", kMan), 0, NumberFormat{"."}).Message,
            kFill);
}

// The sign test reads the per-mille text this run wrote, not the one it was given.
TEST(RunCalculation, SignTestReadsTheNewPerMille) {
  CalcInputs in = ReadyMade(0, "1", "80", "5", kMan);
  in.Promillet = "not a number";
  const CalcOutcome out = RunCalculation(in, 0, kFinnish);
  EXPECT_EQ(out.Promillet, "0");
  EXPECT_EQ(out.Message, std::nullopt);
}

}  // namespace
