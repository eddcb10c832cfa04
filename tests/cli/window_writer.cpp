#include "window_writer.h"

#include <chrono>
#include <thread>

#include "form1.h"
#include "forms/application.h"
#include "log_census.h"
#include "recording_toolkit.h"

namespace protokoll_cli_test {

bool HaveWindowWriter() {
  return true;
}

WindowWrites WriteThroughTheWindow(int writer, int most, const std::function<bool()>& done) {
  forms_test::RecordingToolkit toolkit("/opt/protokoll/bin/protokolltest", "/");
  forms::Application = new forms::TApplication();
  WindowWrites writes;
  toolkit.user = [&] {
    for (; writes.entries < most && !done(); ++writes.entries) {
      forms_test::PeerOf(*Form1->Edit1).Type(protokoll_test::WriterEntry(writer, writes.entries));
      Form1->Button1->Click();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  forms::Application->CreateForm(Form1);
  forms::Application->Run();
  for (const forms_test::ShownBox& box : toolkit.boxes) writes.boxes.push_back(box.text);
  delete forms::Application;  // and with it Form1
  forms::Application = nullptr;
  Form1 = nullptr;
  return writes;
}

}  // namespace protokoll_cli_test
