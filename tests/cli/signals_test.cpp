// SIGTERM, SIGINT, SIGHUP and a closed pipe end the program between two
// entries: at once while it waits for input, and after the entry in hand
// while it writes one. It ends by the signal, as a shell expects.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "cli_test.h"
#include "log_lines.h"

namespace protokoll_cli_test {
namespace {

using Entries = std::vector<std::string>;

// Where the kernel has a process wait ("pipe_write", say); "" where it does
// not tell.
std::string WaitChannel(pid_t pid) {
  std::string channel = protokoll_test::ReadBytes("/proc/" + std::to_string(pid) + "/wchan");
  return channel == "0" ? "" : channel;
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

// The log is a pipe of the test's (a FIFO) that it keeps full: the program's
// entry waits in the middle of its write until the test takes bytes out.
TEST_P(StopSignals, WaitForTheEntryInHandAndBeginNoOther) {
  ASSERT_EQ(::mkfifo(Log().c_str(), 0644), 0);
  const int fifo = ::open(Log().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fifo, 0);
  std::string filled;
  const std::string block(4096, 'f');
  for (ssize_t n; (n = ::write(fifo, block.data(), block.size())) > 0;) filled.append(block, 0, n);

  Program program(Command());
  program.Send("mittendrin\nnicht mehr\n");
  bool told = false;
  const bool writing = Eventually([&] {
    const std::string channel = WaitChannel(program.Pid());
    told = told || !channel.empty();
    return channel.find("pipe_write") != std::string::npos;
  });
  if (!told) GTEST_SKIP() << "this kernel does not tell where a process waits (/proc/PID/wchan)";
  ASSERT_TRUE(writing) << "the entry did not begin: " << WaitChannel(program.Pid());
  program.Signal(GetParam());
  // Given time, a program that the signal ended at once would be gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(program.Running()) << "ended in the middle of an entry";

  std::string taken;
  char buffer[4096];
  const auto take = [&] {
    for (ssize_t n; (n = ::read(fifo, buffer, sizeof buffer)) > 0;) taken.append(buffer, n);
  };
  ASSERT_TRUE(Eventually([&] {
    take();
    return !program.Running();
  }));
  take();
  ::close(fifo);
  const Ending ending = program.Wait();
  EXPECT_FALSE(ending.exited);
  EXPECT_EQ(ending.signal, GetParam());
  EXPECT_EQ(ending.errors, "");
  ASSERT_TRUE(taken.starts_with(filled));
  const std::vector<std::string> lines = protokoll_test::SplitLines(taken.substr(filled.size()));
  ASSERT_EQ(lines.size(), 1u) << taken.substr(filled.size());
  EXPECT_EQ(protokoll_test::EntryTextOf(lines[0]), "mittendrin");
  EXPECT_TRUE(taken.ends_with("\r\n"));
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
