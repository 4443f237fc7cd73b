// Without exceptions, what libstdc++ would throw ends the process with exit code 4 and no box,
// after the clean-up the program set. Each case runs in a process of its own (a death test).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/process.h"

namespace {

void SayCleanedUp() { std::fputs("cleaned up", stderr); }

// The sizes and results go through `volatile` so that the compiler keeps each call as it is.
volatile size_t sink;
// More than the address space holds: the allocation itself fails.
volatile size_t tooLarge = size_t(-1) / 2;

void CleanUpAndRunOutOfMemoryAgain() {
  std::fputs("cleaning", stderr);
  sink = reinterpret_cast<size_t>(new char[tooLarge]);  // a second failure inside the clean-up
  std::fputs("went on", stderr);
}

TEST(LeanRuntimeDeathTest, MemoryExhaustionAndContainerMisuseEndWithTheFailedRunsCode) {
  std::string text = "ab";
  EXPECT_EXIT((platform::SetCleanupOnFailure(SayCleanedUp), sink = text.substr(3).size()),
              ::testing::ExitedWithCode(4), "cleaned up");
  EXPECT_EXIT(sink = size_t(text.at(2)), ::testing::ExitedWithCode(4), "");
  EXPECT_EXIT(sink = size_t(std::vector<int>().at(0)), ::testing::ExitedWithCode(4), "");
  EXPECT_EXIT(text.reserve(text.max_size() + 1), ::testing::ExitedWithCode(4), "");
  EXPECT_EXIT((platform::SetCleanupOnFailure(SayCleanedUp), sink = reinterpret_cast<size_t>(new char[tooLarge])),
              ::testing::ExitedWithCode(4), "cleaned up");
  EXPECT_EXIT(sink = std::vector<double>(std::vector<double>().max_size()).size(), ::testing::ExitedWithCode(4), "");
}

TEST(LeanRuntimeDeathTest, AFailureInsideTheCleanUpEndsAtOnce) {
  EXPECT_EXIT((platform::SetCleanupOnFailure(CleanUpAndRunOutOfMemoryAgain),
               sink = reinterpret_cast<size_t>(new char[tooLarge])),
              ::testing::ExitedWithCode(4), "^cleaning$");
}

}  // namespace
