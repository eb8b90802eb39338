#include "calc/calculation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/calc/number_formats.h"

namespace {

using calc::CalcInputs;
using calc::CalcOutcome;
using calc::RunCalculation;
using calc::RunError;

using number_formats::kEnglish;
using number_formats::kFinnish;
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
  std::int16_t GramsBefore;  // the accumulator as an earlier run left it
  std::int16_t GramsAfter;
  std::optional<std::string> pullot, aika, promillet;
  Ending ending;
};

TEST(RunCalculation, WorkedRuns) {
  // A run to three lines: its name; its inputs (a count not named is 1, any other text empty);
  // Grams before and after, the texts of Pullot, Aika and Promillet, how the run ended.
  // clang-format off
  const WorkedRun runs[] = {
      {"man",
       {.Valmis = true, .List1 = 1, .Paino = "80", .JAika = "2", .Mies = true},
       0, 158, "13,2", "19,8", "2,37", kDone},
      {"woman",
       {.Valmis = true, .List1 = 1, .Paino = "80", .JAika = "2", .Nainen = true},
       0, 158, "13,2", "19,8", "2,69", kDone},
      {"one beer",
       {.Valmis = true, .List1 = 0, .Paino = "70", .JAika = "0", .Mies = true},
       0, 12, "1", "1,7", "0,23", kDone},
      {"halves to even",
       {.Valmis = true, .List1 = 3, .Valmiskpl = "2,5", .Paino = "80", .JAika = "1", .Mies = true},
       0, 262, "21,8", "32,8", "4,23", kDone},
      {"own drink",
       {.Oma = true, .Prosentti = "50", .Desit = "3,9", .Paino = "80", .JAika = "0", .Mies = true},
       0, 154, "12,8", "19,2", "2,57", kDone},
      // The count of own drinks is their own; the bottle count stays at its "1".
      {"four own drinks",
       {.Oma = true, .Prosentti = "4,7", .Desit = "3,3", .Omakpl = "4",
        .Paino = "80", .JAika = "2", .Mies = true},
       0, 49, "4,1", "6,1", "0,55", kDone},
      {"both",
       {.Valmis = true, .Oma = true, .List1 = 1, .Prosentti = "40", .Desit = "1", .Omakpl = "2",
        .Paino = "70", .JAika = "1", .Nainen = true},
       0, 221, "18,4", "31,6", "4,63", kDone},
      {"nothing selected",
       {.Valmis = true, .List1 = -1, .Paino = "80", .JAika = "1", .Mies = true},
       0, 0, "0", "0", "0", kDone},
      {"nothing selected keeps Grams",
       {.Valmis = true, .List1 = -1, .Paino = "80", .JAika = "1", .Mies = true},
       158, 158, "13,2", "19,8", "2,5", kDone},
      {"count not a number",
       {.Valmis = true, .List1 = 0, .Valmiskpl = "abc", .Paino = "80", .JAika = "1", .Mies = true},
       0, 12, kLeft, kLeft, kLeft, kFill},
      {"count too large",
       {.Valmis = true, .List1 = 1, .Valmiskpl = "999", .Paino = "80", .JAika = "1", .Mies = true},
       0, 158, kLeft, kLeft, kLeft, kTooLarge},
      {"negative per mille shows 0",
       {.Valmis = true, .List1 = 0, .Paino = "80", .JAika = "5", .Mies = true},
       0, 12, "1", "1,5", "0", kDone},
      {"no sex chosen",
       {.Valmis = true, .List1 = 1, .Paino = "80", .JAika = "1"},
       0, 158, "13,2", "19,8", kLeft, kFill},
      {"no drinking time",
       {.Valmis = true, .List1 = 1, .Paino = "80", .JAika = "", .Mies = true},
       0, 158, "13,2", "19,8", kLeft, kFill},
      // Division by zero is reported like the 0/0 below it instead of passing in silence.
      {"weight 0",
       {.Valmis = true, .List1 = 1, .Paino = "0", .JAika = "1", .Mies = true},
       0, 158, "13,2", kLeft, kLeft, kDividedByZero},
      {"weight 0, no alcohol",
       {.Valmis = true, .List1 = 1, .Valmiskpl = "0", .Paino = "0", .JAika = "1", .Mies = true},
       0, 0, "0", kLeft, kLeft, kTooLarge},
      {"per mille beyond 16 bits",
       {.Valmis = true, .List1 = 22, .Paino = "1", .JAika = "0", .Mies = true},
       0, 316, "26,4", "3160", kLeft, kTooLarge},
      {"nothing ticked, nothing shown yet",
       {},
       0, 0, kLeft, kLeft, kLeft, kFill},
      {"nothing ticked after a run",
       {.Promillet = "1,23"},
       42, 42, kLeft, kLeft, kLeft, kDone},

      // Figures next to a rounding boundary, where a constant or a division that is nearly right
      // lands on the other side. The exact decimal values are given.
      // 13222 / 11.9922 x 10 = 11025.49990...: a float 11.9922 makes it 11025.50003...
      {"bottles just under a half",
       {.Valmis = true, .List1 = -1, .Paino = "80", .JAika = "1", .Mies = true},
       13222, 13222, "1102,5", "1652,8", "220,23", kDone},
      // 9 / (24 / 10) x 10 = 37.5 exactly, to the even 38; 24 x 0.1 is a bit above 2.4.
      {"burn-off time a tie",
       {.Valmis = true, .List1 = -1, .Paino = "24", .JAika = "1", .Mies = true},
       9, 9, "0,8", "3,8", "0,37", kDone},
      // (63 - 3 x 96 / 10) / (96 x 0.75) x 100 = 47.5 exactly, to the even 48.
      {"per mille a tie",
       {.Valmis = true, .List1 = -1, .Paino = "96", .JAika = "3", .Mies = true},
       63, 63, "5,3", "6,6", "0,48", kDone},
      // 1.8 dl of 32 % is 45.504 g at 79 g/dl, under 45.5 at 78.99.
      {"own drink just over a half",
       {.Oma = true, .Prosentti = "32", .Desit = "1,8", .Paino = "80", .JAika = "1", .Mies = true},
       0, 46, "3,8", "5,8", "0,63", kDone},
      // 2.2 dl of 21 % is 36.498 g at 79 g/dl, over 36.5 at 79.01.
      {"own drink just under a half",
       {.Oma = true, .Prosentti = "21", .Desit = "2,2", .Paino = "80", .JAika = "1", .Mies = true},
       0, 36, "3", "4,5", "0,47", kDone},
      // 1.5 x 105 + 31.6 = 189.1; the own drink rounded first would give 189.5, to 190.
      {"both rounded once",
       {.Valmis = true, .Oma = true, .List1 = 3, .Valmiskpl = "1,5", .Prosentti = "40",
        .Desit = "1", .Paino = "80", .JAika = "1", .Mies = true},
       0, 189, "15,8", "23,6", "3,02", kDone},

      // Two bad inputs at once: the one read first decides the message and what changed.
      {"weight read after the bottles",
       {.Valmis = true, .List1 = 1, .Paino = "abc", .JAika = "1", .Mies = true},
       0, 158, "13,2", kLeft, kLeft, kFill},
      {"drinking time read only for a sex",
       {.Valmis = true, .List1 = 1, .Paino = "80", .JAika = "x", .Promillet = "1,23"},
       0, 158, "13,2", "19,8", kLeft, kDone},
      {"strength read before decilitres",
       {.Oma = true, .Prosentti = "x", .Desit = "1e999", .Paino = "80", .JAika = "1", .Mies = true},
       7, 7, kLeft, kLeft, kLeft, kFill},
      {"decilitres read before the count",
       {.Oma = true, .Prosentti = "40", .Desit = "x", .Omakpl = "1e999",
        .Paino = "80", .JAika = "1", .Mies = true},
       7, 7, kLeft, kLeft, kLeft, kFill},
      {"own drink read before the bottle count",
       {.Valmis = true, .Oma = true, .List1 = 1, .Valmiskpl = "abc", .Prosentti = "40",
        .Desit = "1e308", .Paino = "80", .JAika = "1", .Mies = true},
       0, 158, kLeft, kLeft, kLeft, kTooLarge},
      {"own count read before the bottle count",
       {.Valmis = true, .Oma = true, .List1 = 1, .Valmiskpl = "1e999", .Prosentti = "40",
        .Desit = "1", .Omakpl = "x", .Paino = "80", .JAika = "1", .Mies = true},
       0, 158, kLeft, kLeft, kLeft, kFill},
  };
  // clang-format on
  for (const WorkedRun& run : runs) {
    SCOPED_TRACE(run.name);
    const CalcOutcome out = RunCalculation(run.in, run.GramsBefore, kFinnish);
    EXPECT_EQ(out.Grams, run.GramsAfter);
    EXPECT_EQ(out.Pullot, run.pullot);
    EXPECT_EQ(out.Aika, run.aika);
    EXPECT_EQ(out.Promillet, run.promillet);
    EXPECT_EQ(out.Error, run.ending.error);
    EXPECT_EQ(out.Message, run.ending.message);
  }
}

TEST(RunCalculation, FollowsTheLocaleConvention) {
  const CalcOutcome out = RunCalculation(
      {.Valmis = true, .List1 = 1, .Paino = "80", .JAika = "2", .Mies = true}, 0, kEnglish);
  EXPECT_EQ(out.Pullot, "13.2");
  EXPECT_EQ(out.Aika, "19.8");
  EXPECT_EQ(out.Promillet, "2.37");

  EXPECT_EQ(RunCalculation({.Valmis = true,
                            .List1 = 3,
                            .Valmiskpl = "2,5",
                            .Paino = "80",
                            .JAika = "1",
                            .Mies = true},
                           0, kEnglish)
                .Message,
            kFill.message);
}

// The sign test reads the per-mille text this run wrote, not the one it was given.
TEST(RunCalculation, SignTestReadsTheNewPerMille) {
  const CalcInputs in{.Valmis = true,
                      .List1 = 0,
                      .Paino = "80",
                      .JAika = "5",
                      .Mies = true,
                      .Promillet = "not a number"};
  const CalcOutcome out = RunCalculation(in, 0, kFinnish);
  EXPECT_EQ(out.Promillet, "0");
  EXPECT_EQ(out.Message, std::nullopt);
}

}  // namespace
