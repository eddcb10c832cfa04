// protokoll.exe under Wine, handed text as Windows users hand it: files and
// pipes in UTF-8, in UTF-16 with a byte order mark (PowerShell 5's files) and
// in the code page of the console or of the system; typing at a console; and
// arguments that the ANSI code page cannot hold, through the wide command
// line. The log is Windows-1252 with the letters it cannot hold as their
// nearest ASCII, or, with --no-transliterate, as the test window has them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "log_lines.h"
#include "temp_dir.h"
#include "win32_test_files.h"

namespace {

using protokoll_test::ReadBytes;
using Entries = std::vector<std::string>;

constexpr DWORD kControlCExit = 0xC000013A;  // STATUS_CONTROL_C_EXIT

// "Größe Łódź": o umlaut and sharp s are Windows-1252's, L with stroke and z
// with acute are not.
constexpr std::u16string_view kText = u"Gr\u00F6\u00DFe \u0141\u00F3d\u017A";
constexpr std::wstring_view kWideText = L"Gr\u00F6\u00DFe \u0141\u00F3d\u017A";
constexpr std::string_view kUtf8Text =
    "Gr\xC3\xB6\xC3\x9F"
    "e \xC5\x81\xC3\xB3"
    "d\xC5\xBA";

std::wstring Wide(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size)));
  return wide;
}

// The bytes of a UTF-16 file, its byte order mark first.
std::string Utf16(std::u16string_view text, bool big_endian = false) {
  std::string bytes;
  for (const char16_t unit : u"\uFEFF" + std::u16string(text)) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::string joined;
  for (const std::string_view piece : pieces) joined += piece;
  return joined;
}

std::u16string Joined16(std::initializer_list<std::u16string_view> pieces) {
  std::u16string joined;
  for (const std::u16string_view piece : pieces) joined += piece;
  return joined;
}

Entries EntriesIn(const std::filesystem::path& log) {
  return protokoll_test::EntryTextsAfterStart(ReadBytes(log));
}

struct Ending {
  DWORD status = 0;
  std::string output;
};

// A program from beside the test program, started with a wide command line.
class Started {
 public:
  struct Streams {
    HANDLE input = nullptr;  // inherited; with output and errors into a pipe
  };
  // With `streams` given, standard input from them and output and errors
  // into a pipe; else, given CREATE_NO_WINDOW, on a console of its own.
  Started(const std::wstring& program, const std::wstring& arguments, DWORD flags,
          const Streams* streams) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE write_end = nullptr;
    if (streams != nullptr) {
      if (!::CreatePipe(&output_, &write_end, &inherit, 0)) throw std::runtime_error("no pipe");
      ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdInput = streams->input;
      startup.hStdOutput = write_end;
      startup.hStdError = write_end;
    }
    std::wstring line =
        L"\"" + Wide(win32_test::ProgramDirectory()) + L"\\" + program + L"\" " + arguments;
    const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags,
                                          nullptr, nullptr, &startup, &process_) != 0;
    if (write_end != nullptr) ::CloseHandle(write_end);
    if (!started) throw std::runtime_error("cannot start a program beside the tests");
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  ~Started() {
    if (::WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
      ::TerminateProcess(process_.hProcess, 1);
      ::WaitForSingleObject(process_.hProcess, 30000);
    }
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
    if (output_ != nullptr) ::CloseHandle(output_);
  }

  DWORD Id() const { return process_.dwProcessId; }

  // Waits for the end (at most two minutes): the exit code and what it printed.
  Ending Finish() {
    Ending ending;
    char buffer[4096];
    DWORD got = 0;
    while (output_ != nullptr && ::ReadFile(output_, buffer, sizeof buffer, &got, nullptr) &&
           got > 0) {
      ending.output.append(buffer, got);
    }
    if (::WaitForSingleObject(process_.hProcess, 120000) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process_.hProcess, &ending.status)) {
      throw std::runtime_error("a program beside the tests did not end");
    }
    return ending;
  }

 private:
  HANDLE output_ = nullptr;
  PROCESS_INFORMATION process_{};
};

// The arguments quoted for the C run-time's split: none of the tests' ends
// with a backslash or holds a quote.
std::wstring CommandLineOf(const std::vector<std::wstring>& arguments) {
  std::wstring line;
  for (const std::wstring& argument : arguments) line += L" \"" + argument + L"\"";
  return line;
}

// Types `keys` (type_at_console.exe's words) at the console of `program`.
void TypeAt(const Started& program, const std::vector<std::wstring>& keys) {
  Started typist(L"type_at_console.exe", std::to_wstring(program.Id()) + CommandLineOf(keys), 0,
                 nullptr);
  ASSERT_EQ(typist.Finish().status, 0u) << "the typing did not reach the console";
}

enum class Via { kPipe, kFile };

class ProtokollInput : public ::testing::Test {
 protected:
  std::filesystem::path Log() const { return dir_ / "PROTOKOL.TXT"; }
  std::vector<std::wstring> Folder() const { return {L"-d", dir_.Path().wstring()}; }

  // protokoll.exe with the folder and `options`, its standard input the
  // bytes `pieces`: from a file, or through a pipe, piece after piece with a
  // pause between, so that it reads them one by one.
  Ending RunWith(const std::vector<std::wstring>& options, Via via,
                 const std::vector<std::string>& pieces, DWORD flags = 0) {
    std::vector<std::wstring> arguments = Folder();
    arguments.insert(arguments.end(), options.begin(), options.end());
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (via == Via::kFile) {
      std::string bytes;
      for (const std::string& piece : pieces) bytes += piece;
      protokoll_test::WriteBytes(dir_ / "input.txt", bytes);
      const HANDLE file =
          ::CreateFileW((dir_ / "input.txt").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                        &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open the input file");
      const Started::Streams streams{file};
      Started program(L"protokoll.exe", CommandLineOf(arguments), flags, &streams);
      ::CloseHandle(file);
      return program.Finish();
    }
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!::CreatePipe(&read_end, &write_end, &inherit, 0)) throw std::runtime_error("no pipe");
    ::SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
    const Started::Streams streams{read_end};
    Started program(L"protokoll.exe", CommandLineOf(arguments), flags, &streams);
    ::CloseHandle(read_end);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) ::Sleep(200);
      DWORD written = 0;
      ::WriteFile(write_end, pieces[i].data(), static_cast<DWORD>(pieces[i].size()), &written,
                  nullptr);
    }
    ::CloseHandle(write_end);
    return program.Finish();
  }

  // Whether the log shows `entry` within half a minute.
  bool LogShows(const std::string& entry) const {
    for (int i = 0; i < 600; ++i) {
      for (const std::string& shown : EntriesIn(Log())) {
        if (shown == entry) return true;
      }
      ::Sleep(50);
    }
    return false;
  }

  protokoll_test::TempDir dir_;
};

struct Input {
  const char* what;
  Via via;
  std::vector<std::wstring> options;
  std::string bytes;
  Entries entries;
};

void PrintTo(const Input& input, std::ostream* out) {
  *out << input.what;
}

class StandardInput : public ProtokollInput, public ::testing::WithParamInterface<Input> {};

// Without a console, as a scheduled task or a service runs.
TEST_P(StandardInput, GivesTheEntriesOfItsLines) {
  ASSERT_EQ(::GetACP(), 1252u) << "the cases' ANSI text is Windows-1252";
  const Ending ending =
      RunWith(GetParam().options, GetParam().via, {GetParam().bytes}, DETACHED_PROCESS);
  EXPECT_EQ(ending.status, 0u);
  EXPECT_EQ(ending.output, "");
  EXPECT_EQ(EntriesIn(Log()), GetParam().entries);
}

const std::wstring kNoTransliterate = L"--no-transliterate";

INSTANTIATE_TEST_SUITE_P(
    Win32, StandardInput,
    ::testing::Values(
        // PowerShell 7, most programs, a UTF-8 file.
        Input{"utf8_pipe", Via::kPipe, {}, Joined({kUtf8Text, "\r\n"}), {"Grosse Lodz"}},
        Input{"utf8_file", Via::kFile, {}, Joined({kUtf8Text, "\r\n"}), {"Grosse Lodz"}},
        // Notepad's "UTF-8 with BOM": the mark makes no character.
        Input{"utf8_file_with_its_mark",
              Via::kFile,
              {},
              Joined({"\xEF\xBB\xBF", kUtf8Text, "\r\nzwei\r\n"}),
              {"Grosse Lodz", "zwei"}},
        // PowerShell 5's > and Out-File, cmd /u.
        Input{"utf16le_file",
              Via::kFile,
              {},
              Utf16(Joined16({kText, u"\r\nzwei\r\n"})),
              {"Grosse Lodz", "zwei"}},
        Input{"utf16le_pipe",
              Via::kPipe,
              {},
              Utf16(Joined16({kText, u"\r\nzwei"})),
              {"Grosse Lodz", "zwei"}},
        Input{"utf16be_file",
              Via::kFile,
              {},
              Utf16(Joined16({kText, u"\r\n"}), /*big_endian=*/true),
              {"Grosse Lodz"}},
        // A character beyond the 16 bits is one character, which the log
        // lacks.
        Input{"utf16_surrogate_pair", Via::kFile, {}, Utf16(u"x\U0001F600y\r\n"), {"x?y"}},
        // Half a unit at the end is half a character.
        Input{"utf16_odd_byte_at_the_end", Via::kFile, {}, Utf16(u"ab") + "c", {"ab?"}},
        // Not UTF-8: without a console, text in the ANSI code page, 1252
        // here (o umlaut 0xF6, sharp s 0xDF, the euro sign 0x80).
        Input{"ansi_file",
              Via::kFile,
              {},
              "Gr\xF6\xDF"
              "e 5\x80\r\n",
              {"Grosse 5\x80"}},
        // The first byte of a mark that does not come: y with diaeresis.
        Input{"a_marks_first_byte_alone",
              Via::kFile,
              {},
              "\xFF"
              "abc\n",
              {"yabc"}},
        // A UTF-8 line and an ANSI one from two writers into one file.
        Input{"each_line_judged_alone",
              Via::kPipe,
              {},
              Joined({kUtf8Text, "\n", "Gr\xF6\xDF", "e\n"}),
              {"Grosse Lodz", "Grosse"}},
        // As the test window has them: Windows-1252's letters, which the log
        // drops, and '?' for the others.
        Input{"utf8_as_the_window",
              Via::kPipe,
              {kNoTransliterate},
              Joined({kUtf8Text, "\n"}),
              {"Gre ?d?"}},
        Input{"utf16_as_the_window",
              Via::kFile,
              {kNoTransliterate},
              Utf16(Joined16({kText, u"\r\n"})),
              {"Gre ?d?"}},
        Input{"ansi_as_the_window",
              Via::kFile,
              {kNoTransliterate},
              "Gr\xF6\xDF"
              "e\r\n",
              {"Gre"}}),
    [](const ::testing::TestParamInfo<Input>& info) { return std::string(info.param.what); });

TEST_F(ProtokollInput, PutsTogetherUtf16ThatReadsSplit) {
  // Split inside the mark, inside a unit, inside a line, and inside and
  // between the units of a surrogate pair.
  const std::u16string text = Joined16({kText, u"\r\nx\U0001F600y\r\n"});
  const std::string bytes = Utf16(text);
  const std::size_t pair = 2 + 2 * text.find(char16_t{0xD83D});
  const std::size_t cuts[] = {0, 1, 5, 20, pair + 1, pair + 2, bytes.size()};
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i + 1 < std::size(cuts); ++i) {
    pieces.push_back(bytes.substr(cuts[i], cuts[i + 1] - cuts[i]));
  }
  const Ending ending = RunWith({}, Via::kPipe, pieces, DETACHED_PROCESS);
  EXPECT_EQ(ending.status, 0u);
  EXPECT_EQ(ending.output, "");
  EXPECT_EQ(EntriesIn(Log()), (Entries{"Grosse Lodz", "x?y"}));
}

struct Words {
  const char* what;
  std::vector<std::wstring> arguments;
  std::string entry;
};

void PrintTo(const Words& words, std::ostream* out) {
  *out << words.what;
}

class WideCommandLine : public ProtokollInput, public ::testing::WithParamInterface<Words> {};

TEST_P(WideCommandLine, GivesEveryCharacterTyped) {
  std::vector<std::wstring> arguments = Folder();
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  Started program(L"protokoll.exe", CommandLineOf(arguments), 0, nullptr);
  const Ending ending = program.Finish();
  EXPECT_EQ(ending.status, 0u);
  EXPECT_EQ(EntriesIn(Log()), Entries{GetParam().entry});
}

INSTANTIATE_TEST_SUITE_P(
    Win32, WideCommandLine,
    ::testing::Values(Words{"letters_of_no_code_page", {L"\u0141"}, "L"},
                      Words{"words", {std::wstring(kWideText), L"5\u20AC"}, "Grosse Lodz 5\x80"},
                      Words{
                          "as_the_window", {kNoTransliterate, std::wstring(kWideText)}, "Gre ?d?"},
                      // Neither Windows-1252 nor a nearest ASCII: the window's '?'.
                      Words{"characters_without_a_nearest_ascii", {L"\u65E5\u672C"}, "??"}),
    [](const ::testing::TestParamInfo<Words>& info) { return std::string(info.param.what); });

TEST_F(ProtokollInput, OpensTheNamesOfTheWideCommandLineInTheAnsiCodePage) {
  // Folder, log and backup named with Windows-1252's letters: the log of
  // 1024 bytes at most becomes its backup on the way.
  const std::filesystem::path folder = dir_.Path() / L"\u00C4rger";
  std::filesystem::create_directory(folder);
  std::string lines;
  for (int i = 1; i <= 40; ++i) lines += "Zeile " + std::to_string(i) + " eines langen Laufs\n";
  std::vector<std::wstring> arguments = {L"-d", folder.wstring(), L"-f", L"Gr\u00F6\u00DFe.TXT",
                                         L"-s", L"\u00D6",        L"-c", L"1024"};
  HANDLE read_end = nullptr, write_end = nullptr;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  ASSERT_TRUE(::CreatePipe(&read_end, &write_end, &inherit, 0));
  ::SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
  const Started::Streams streams{read_end};
  Started program(L"protokoll.exe", CommandLineOf(arguments), 0, &streams);
  ::CloseHandle(read_end);
  DWORD written = 0;
  ::WriteFile(write_end, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
  ::CloseHandle(write_end);
  const Ending ending = program.Finish();
  EXPECT_EQ(ending.status, 0u);
  EXPECT_EQ(ending.output, "");
  const Entries entries = EntriesIn(folder / L"Gr\u00F6\u00DFe.TXT");
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back(), "Zeile 40 eines langen Laufs");
  // Not the bytes of their UTF-8 taken for ANSI ("GrÃ¶ÃŸe.TXT").
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().wstring());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Gr\u00F6\u00DFe.TXT", L"Gr\u00F6\u00DFe.\u00D6"}));
}

// protokoll.exe on a console of its own, without a window, as a program
// started from cmd or PowerShell has one.
TEST_F(ProtokollInput, TakesWhatIsTypedAtTheConsoleWhateverItsCodePage) {
  std::vector<std::wstring> arguments = Folder();
  Started program(L"protokoll.exe", CommandLineOf(arguments), CREATE_NO_WINDOW, nullptr);
  // The console's code page, 437, lacks the euro sign; Windows-1252 and the
  // log have it.
  TypeAt(program, {std::wstring(kWideText) + L" 5\u20AC", L"zwei", L"--ctrl-z"});
  EXPECT_EQ(program.Finish().status, 0u);
  EXPECT_EQ(EntriesIn(Log()), (Entries{"Grosse Lodz 5\x80", "zwei"}));
}

TEST_F(ProtokollInput, ReadsAPipeUnderAConsoleInTheConsolesCodePage) {
  // o umlaut and sharp s in the OEM code pages 437 and 850 that a console
  // starts with; in 1252 they would be a quotation mark and a with acute.
  const Ending ending = RunWith({}, Via::kPipe,
                                {"Gr\x94\xE1"
                                 "e\n"},
                                CREATE_NO_WINDOW);
  EXPECT_EQ(ending.status, 0u);
  EXPECT_EQ(ending.output, "");
  EXPECT_EQ(EntriesIn(Log()), Entries{"Grosse"});
}

TEST_F(ProtokollInput, EndsAtCtrlCAtTheConsoleAfterWritingWhatWasTyped) {
  Started program(L"protokoll.exe", CommandLineOf(Folder()), CREATE_NO_WINDOW, nullptr);
  TypeAt(program, {L"eins"});
  ASSERT_TRUE(LogShows("eins"));
  TypeAt(program, {L"--ctrl-c"});
  EXPECT_EQ(program.Finish().status, kControlCExit);
  EXPECT_EQ(EntriesIn(Log()), Entries{"eins"});
}

}  // namespace
