// The test program: the application creates the test window from its stored
// description and runs until the window closes.
#include "form1.h"
#include "forms/application.h"

int main() {
  return forms::RunApplication([] {
    forms::Application->Initialize();
    forms::Application->CreateForm(Form1);
    forms::Application->Run();
  });
}
