// SIGTERM, SIGINT, SIGHUP and a closed pipe end the reading of standard
// input, never an entry: every line read is written, the unfinished last one
// too, and what a pipe already holds; then the program ends by the signal, as
// a shell expects, at once while it waits for input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>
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

// "Zeile 7\n" for each number from `first` on, `count` of them.
std::string NumberedLines(int first, int count) {
  std::string lines;
  for (int i = first; i < first + count; ++i) lines += "Zeile " + std::to_string(i) + "\n";
  return lines;
}

// The entries that `input` makes: a line each, the last one without its end too.
Entries LinesOf(std::string_view input) {
  Entries lines;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  return lines;
}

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

TEST_P(StopSignals, WriteTheUnfinishedLastLine) {
  Program program(Command());
  program.Send("vorher\nohne Zeilenende");
  ASSERT_TRUE(Eventually([&] { return EntriesIn(Log()) == Entries{"vorher"}; }));
  ASSERT_TRUE(Eventually([&] { return program.Unread() == 0; }));

  program.Signal(GetParam());
  const Ending ending = program.Wait();  // the input is still open
  EXPECT_FALSE(ending.exited);
  EXPECT_EQ(ending.signal, GetParam());
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(EntriesIn(Log()), (Entries{"vorher", "ohne Zeilenende"}));
}

// The log is full and the test holds its lock: the program's entry waits for
// the lock in the middle of its rotation until the test lets go. The line
// after it came in the same read.
TEST_P(StopSignals, WaitForTheEntryInHandAndWriteTheRestOfTheRead) {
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
  EXPECT_EQ(EntriesIn(Log()), (Entries{"mittendrin", "nicht mehr"}))
      << "a line read before the signal was lost";
}

// Thousands of lines read in one go wait behind a held rotation, thousands
// more lie in the pipe, the last without its end: all of them are written.
TEST_P(StopSignals, WriteEveryLineReadAndWhatThePipeHolds) {
  protokoll_test::WriteBytes(Log(), protokoll_test::AnotherProgramsLines(1 << 20));
  protokoll_test::HeldLock lock(dir_.Name() + "\\PROTOKOL.TXT");
  ASSERT_EQ(lock.Error(), 0);

  Program program(Command({"-c", "1M"}));
  const std::string read = NumberedLines(1, 3000);  // 36 KiB: one write, one read
  program.Send(read);
  ASSERT_TRUE(protokoll_test::HoldsOpen(program.Pid(), Log(), std::chrono::seconds(1)))
      << "the entry did not begin";
  ASSERT_TRUE(Eventually([&] { return program.Unread() == 0; })) << "not read in one go";
  const std::string held = NumberedLines(3001, 2000) + "ohne Zeilenende";
  program.Send(held);
  ASSERT_EQ(program.Unread(), held.size());

  program.Signal(GetParam());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  lock.Release();
  const Ending ending = program.Wait();
  EXPECT_FALSE(ending.exited);
  EXPECT_EQ(ending.signal, GetParam());
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(program.Unread(), 0u) << "what the pipe held was left";
  const Entries entries = EntriesIn(Log());
  const Entries sent = LinesOf(read + held);
  EXPECT_EQ(entries.size(), sent.size());
  EXPECT_EQ(entries, sent);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignals, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

using StopOfAFile = CliTest;

// A file's rest is not what a pipe holds: the program reads no more of it at a
// stop, and every line up to where it read is in the log or its backup, in
// order. The stop comes while the program waits for a rotation's lock, which
// the test holds, so that it meets the program in the middle of the file
// however fast the program writes.
TEST_F(StopOfAFile, LeavesEveryLineUpToItsReadPositionInTheLog) {
  const std::string text = NumberedLines(1, 1000000);
  protokoll_test::WriteBytes(dir_ / "eingabe.txt", text);
  const int input = ::open((dir_ / "eingabe.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  protokoll_test::WriteBytes(Log(), "");
  protokoll_test::HeldLock lock(dir_.Name() + "\\PROTOKOL.TXT");
  ASSERT_EQ(lock.Error(), 0);
  Program::Start start;
  start.standard_input = input;  // the test's own, whose position the program's reads move
  Program program(Command({"-c", "1M"}), start);
  // Full at 1 MiB, the log is held open while its lock is waited for.
  ASSERT_TRUE(Eventually([&] { return protokoll_test::ReadBytes(Log()).size() >= (1 << 20); }));
  ASSERT_TRUE(protokoll_test::HoldsOpen(program.Pid(), Log(), std::chrono::seconds(1)));

  program.Signal(SIGTERM);
  lock.Release();
  const Ending ending = program.Wait();
  const off_t position = ::lseek(input, 0, SEEK_CUR);
  ::close(input);
  EXPECT_FALSE(ending.exited);
  EXPECT_EQ(ending.signal, SIGTERM);
  EXPECT_EQ(ending.errors, "");
  ASSERT_GT(position, 0);
  EXPECT_LT(static_cast<std::size_t>(position), text.size()) << "read on to the end";
  Entries entries = EntriesIn(dir_ / "PROTOKOL.BAK");
  const Entries after = EntriesIn(Log());
  entries.insert(entries.end(), after.begin(), after.end());
  const Entries read = LinesOf(std::string_view(text).substr(0, position));
  EXPECT_EQ(entries.size(), read.size());
  EXPECT_EQ(entries, read);
}

using ServicePipeline = CliTest;

// `myservice | protokoll`, and a service manager's SIGTERM to the whole group:
// the service's last words reach the pipe while protokoll finishes an entry,
// and are in the log.
TEST_F(ServicePipeline, ItsLastWordsInThePipeAreInTheLogAfterAGroupSigterm) {
  protokoll_test::WriteBytes(Log(), protokoll_test::AnotherProgramsLines(1100));
  protokoll_test::HeldLock lock(dir_.Name() + "\\PROTOKOL.TXT");
  ASSERT_EQ(lock.Error(), 0);
  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);

  Program::Start first;
  first.standard_output = pipe[1];
  first.process_group = 0;
  Program service({"/bin/sh", "-c",
                   "trap 'echo \"Dienst endet\"; echo \"Dienst beendet\"; exit 0' TERM\n"
                   "echo \"Dienst gestartet\"\n"
                   "while :; do sleep 1; done\n"},
                  first);
  Program::Start second;
  second.standard_input = pipe[0];
  second.process_group = service.Pid();
  Program program(Command({"-c", "1024"}), second);
  ::close(pipe[0]);
  ::close(pipe[1]);
  ASSERT_TRUE(protokoll_test::HoldsOpen(program.Pid(), Log(), std::chrono::seconds(1)))
      << "the first entry did not begin";

  ASSERT_EQ(::kill(-service.Pid(), SIGTERM), 0);
  const Ending service_ending = service.Wait();
  ASSERT_TRUE(service_ending.exited) << "the service's trap did not run";
  lock.Release();

  const Ending ending = program.Wait();
  EXPECT_FALSE(ending.exited);
  EXPECT_EQ(ending.signal, SIGTERM) << "a shell shows 143";
  EXPECT_EQ(ending.errors, "");
  EXPECT_EQ(EntriesIn(Log()), (Entries{"Dienst gestartet", "Dienst endet", "Dienst beendet"}));
}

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
