// SIGTERM, SIGINT, SIGHUP and a closed pipe end the program between two
// entries: at once while it waits for input, and after the entry in hand
// while it writes one. It ends by the signal, as a shell expects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "cli_test.h"
#include "held_lock.h"
#include "log_test.h"
#include "protokoll/rtl/file_system.h"
#include "temp_dir.h"

namespace protokoll_cli_test {
namespace {

using Entries = std::vector<std::string>;

class StopSignals : public CliTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignals, EndTheWaitForInputAtOnce) {
  Program program(Command());
  program.Send("vorher\n");
  ASSERT_TRUE(Eventually([&] { return EntriesIn(Log()) == Entries{"vorher"}; }));

  program.Signal(GetParam());
  const Ending ending = program.Wait();  // the input is still open
  EXPECT_FALSE(ending.exited);
  EXPECT_EQ(ending.signal, GetParam());
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(EntriesIn(Log()), Entries{"vorher"});
}

// The log is full and the test holds its lock: the program's entry waits for
// the lock in the middle of its rotation until the test lets go.
TEST_P(StopSignals, WaitForTheEntryInHandAndBeginNoOther) {
  const std::string full = protokoll_test::AnotherProgramsLines(1100);
  protokoll_test::WriteBytes(Log(), full);
  protokoll_test::HeldLock lock(dir_.Name() + "\\PROTOKOL.TXT");
  ASSERT_EQ(lock.Error(), 0);

  Program program(Command({"-c", "1024"}));
  program.Send("mittendrin\nnicht mehr\n");
  // A writer that waits for the lock holds the full log open meanwhile.
  ASSERT_TRUE(protokoll_test::HoldsOpen(program.Pid(), Log(), std::chrono::seconds(1)))
      << "the entry did not begin";
  program.Signal(GetParam());
  // Given time, a program that the signal ended at once would be gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(program.Running()) << "ended in the middle of an entry";
  lock.Release();

  const Ending ending = program.Wait();
  EXPECT_FALSE(ending.exited);
  EXPECT_EQ(ending.signal, GetParam());
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(protokoll_test::ReadBytes(dir_ / "PROTOKOL.BAK"), full);
  EXPECT_EQ(EntriesIn(Log()), Entries{"mittendrin"}) << "an entry begun after the signal";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignals, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

using ClosedPipe = CliTest;

TEST_F(ClosedPipe, OfStandardErrorEndsTheProgramAfterTheFailedEntry) {
  Program::Start start;
  start.errors_to_closed_pipe = true;
  Program program({ProgramPath(), "-d", dir_.Name() + "/fehlt"}, start);
  program.Send("kann nicht gemeldet werden\n");  // and the input stays open

  const Ending ending = program.Wait();
  EXPECT_FALSE(ending.exited);
  EXPECT_EQ(ending.signal, SIGPIPE);
}

TEST_F(ClosedPipe, OfStandardInputEndsTheProgramWithItsStatus) {
  Program program(Command());
  program.Send("eins\n");
  program.CloseInput();
  const Ending ending = program.Wait();
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(EntriesIn(Log()), Entries{"eins"});
}

TEST_F(ClosedPipe, IsNoConcernWhileNothingHasToBeReported) {
  Program::Start start;
  start.errors_to_closed_pipe = true;
  Program program(Command(), start);
  program.Send("eins\nzwei\n");
  program.CloseInput();
  const Ending ending = program.Wait();
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(EntriesIn(Log()), (Entries{"eins", "zwei"}));
}

using IgnoredHangup = CliTest;

TEST_F(IgnoredHangup, StaysIgnoredAsUnderNohup) {
  Program::Start start;
  start.ignore_hangup = true;  // as nohup starts it
  Program program(Command(), start);
  program.Send("vorher\n");
  ASSERT_TRUE(Eventually([&] { return EntriesIn(Log()) == Entries{"vorher"}; }));
  program.Signal(SIGHUP);
  program.Send("nachher\n");
  program.CloseInput();
  const Ending ending = program.Wait();
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.status, 0);
  EXPECT_EQ(EntriesIn(Log()), (Entries{"vorher", "nachher"}));
}

}  // namespace
}  // namespace protokoll_cli_test
