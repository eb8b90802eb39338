#include "calc/calculation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

using calc::CalcInputs;
using calc::CalcOutcome;
using calc::NumberFormat;
using calc::RunCalculation;
using calc::RunError;

const NumberFormat kFinnish{",", "\u00a0"};
const NumberFormat kEnglish{".", ","};
constexpr auto kLeft = std::nullopt;  // the label is left alone

// How a run ended: the error that stopped it and the message the user sees.
struct Ending {
  std::optional<RunError> error;
  std::optional<std::string> message;
};
const Ending kDone{};
const Ending kFill{RunError::TypeMismatch, "Täytä tiedot!"};
const Ending kTooLarge{RunError::Overflow, "Liian suuri luku!"};
const Ending kDividedByZero{RunError::DivisionByZero, "Liian suuri luku!"};

struct WorkedRun {
  const char* name;
  CalcInputs in;
  std::int16_t gramsBefore;
  std::int16_t gramsAfter;
  std::optional<std::string> pullot, aika, promillet;
  Ending ending;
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

// Own drinks for 80 kg, man.
CalcInputs Own(const char* prosentti, const char* desit, const char* count,
               const char* jaika = "1") {
  return {.Oma = true,
          .Prosentti = prosentti,
          .Desit = desit,
          .Omakpl = count,
          .Paino = "80",
          .JAika = jaika,
          .Mies = true};
}

// Bottles of the row and own drinks, one hour; 80 kg and man unless given.
CalcInputs Both(int row, const char* count, const char* prosentti, const char* desit,
                const char* ownCount, const char* paino = "80", Sex sex = kMan) {
  return {.Valmis = true,
          .Oma = true,
          .List1 = row,
          .Valmiskpl = count,
          .Prosentti = prosentti,
          .Desit = desit,
          .Omakpl = ownCount,
          .Paino = paino,
          .JAika = "1",
          .Mies = sex == kMan,
          .Nainen = sex == kWoman};
}

// The per-mille label as an earlier run left it.
CalcInputs AfterARun(CalcInputs in, std::string promillet) {
  in.Promillet = std::move(promillet);
  return in;
}

TEST(RunCalculation, WorkedRuns) {
  const WorkedRun runs[] = {
      {"man", ReadyMade(1, "1", "80", "2", kMan), 0, 158, "13,2", "19,8", "2,37", kDone},
      {"woman", ReadyMade(1, "1", "80", "2", kWoman), 0, 158, "13,2", "19,8", "2,69", kDone},
      {"one beer", ReadyMade(0, "1", "70", "0", kMan), 0, 12, "1", "1,7", "0,23", kDone},
      {"halves to even", ReadyMade(3, "2,5", "80", "1", kMan), 0, 262, "21,8", "32,8", "4,23",
       kDone},
      {"own drink", Own("50", "3,9", "1", "0"), 0, 154, "12,8", "19,2", "2,57", kDone},
      // The count of own drinks is their own; the bottle count stays at its "1".
      {"four own drinks", Own("4,7", "3,3", "4", "2"), 0, 49, "4,1", "6,1", "0,55", kDone},
      {"both", Both(1, "1", "40", "1", "2", "70", kWoman), 0, 221, "18,4", "31,6", "4,63", kDone},
      {"nothing selected", ReadyMade(-1, "1", "80", "1", kMan), 0, 0, "0", "0", "0", kDone},
      {"nothing selected keeps grams", ReadyMade(-1, "1", "80", "1", kMan), 158, 158, "13,2",
       "19,8", "2,5", kDone},
      {"count not a number", ReadyMade(0, "abc", "80", "1", kMan), 0, 12, kLeft, kLeft, kLeft,
       kFill},
      {"count too large", ReadyMade(1, "999", "80", "1", kMan), 0, 158, kLeft, kLeft, kLeft,
       kTooLarge},
      {"negative per mille shows 0", ReadyMade(0, "1", "80", "5", kMan), 0, 12, "1", "1,5", "0",
       kDone},
      {"no sex chosen", ReadyMade(1, "1", "80", "1", kNone), 0, 158, "13,2", "19,8", kLeft, kFill},
      {"no drinking time", ReadyMade(1, "1", "80", "", kMan), 0, 158, "13,2", "19,8", kLeft, kFill},
      // Division by zero is reported like the 0/0 below it instead of passing in silence.
      {"weight 0", ReadyMade(1, "1", "0", "1", kMan), 0, 158, "13,2", kLeft, kLeft, kDividedByZero},
      {"weight 0, no alcohol", ReadyMade(1, "0", "0", "1", kMan), 0, 0, "0", kLeft, kLeft,
       kTooLarge},
      {"per mille beyond 16 bits", ReadyMade(22, "1", "1", "0", kMan), 0, 316, "26,4", "3160",
       kLeft, kTooLarge},
      {"nothing ticked, nothing shown yet", CalcInputs{}, 0, 0, kLeft, kLeft, kLeft, kFill},
      {"nothing ticked after a run", AfterARun({}, "1,23"), 42, 42, kLeft, kLeft, kLeft, kDone},

      // Figures next to a rounding boundary, where a constant or a division that is nearly right
      // lands on the other side. The exact decimal values are given.
      // 13222 / 11.9922 x 10 = 11025.49990...: a float 11.9922 makes it 11025.50003...
      {"bottles just under a half", ReadyMade(-1, "1", "80", "1", kMan), 13222, 13222, "1102,5",
       "1652,8", "220,23", kDone},
      // 9 / (24 / 10) x 10 = 37.5 exactly, to the even 38; 24 x 0.1 is a bit above 2.4.
      {"burn-off time a tie", ReadyMade(-1, "1", "24", "1", kMan), 9, 9, "0,8", "3,8", "0,37",
       kDone},
      // (63 - 3 x 96 / 10) / (96 x 0.75) x 100 = 47.5 exactly, to the even 48.
      {"per mille a tie", ReadyMade(-1, "1", "96", "3", kMan), 63, 63, "5,3", "6,6", "0,48", kDone},
      // 1.8 dl of 32 % is 45.504 g at 79 g/dl, under 45.5 at 78.99.
      {"own drink just over a half", Own("32", "1,8", "1"), 0, 46, "3,8", "5,8", "0,63", kDone},
      // 2.2 dl of 21 % is 36.498 g at 79 g/dl, over 36.5 at 79.01.
      {"own drink just under a half", Own("21", "2,2", "1"), 0, 36, "3", "4,5", "0,47", kDone},
      // 1.5 x 105 + 31.6 = 189.1; the own drink rounded first would give 189.5, to 190.
      {"both rounded once", Both(3, "1,5", "40", "1", "1"), 0, 189, "15,8", "23,6", "3,02", kDone},

      // Two bad inputs at once: the one read first decides the message and what changed.
      {"weight read after the bottles", ReadyMade(1, "1", "abc", "1", kMan), 0, 158, "13,2", kLeft,
       kLeft, kFill},
      {"drinking time read only for a sex", AfterARun(ReadyMade(1, "1", "80", "x", kNone), "1,23"),
       0, 158, "13,2", "19,8", kLeft, kDone},
      {"strength read before decilitres", Own("x", "1e999", "1"), 7, 7, kLeft, kLeft, kLeft, kFill},
      {"decilitres read before the count", Own("40", "x", "1e999"), 7, 7, kLeft, kLeft, kLeft,
       kFill},
      {"own drink read before the bottle count", Both(1, "abc", "40", "1e308", "1"), 0, 158, kLeft,
       kLeft, kLeft, kTooLarge},
      {"own count read before the bottle count", Both(1, "1e999", "40", "1", "x"), 0, 158, kLeft,
       kLeft, kLeft, kFill},
  };
  for (const WorkedRun& run : runs) {
    SCOPED_TRACE(run.name);
    const CalcOutcome out = RunCalculation(run.in, run.gramsBefore, kFinnish);
    EXPECT_EQ(out.Grams, run.gramsAfter);
    EXPECT_EQ(out.Pullot, run.pullot);
    EXPECT_EQ(out.Aika, run.aika);
    EXPECT_EQ(out.Promillet, run.promillet);
    EXPECT_EQ(out.Error, run.ending.error);
    EXPECT_EQ(out.Message, run.ending.message);
  }
}

TEST(RunCalculation, FollowsTheLocaleConvention) {
  const CalcOutcome out = RunCalculation(ReadyMade(1, "1", "80", "2", kMan), 0, kEnglish);
  EXPECT_EQ(out.Pullot, "13.2");
  EXPECT_EQ(out.Aika, "19.8");
  EXPECT_EQ(out.Promillet, "2.37");

  EXPECT_EQ(RunCalculation(ReadyMade(3, "2,5", "80", "1", kMan), 0, kEnglish).Message,
            kFill.message);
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
