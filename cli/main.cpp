// protokoll: writes log entries through TProtokoll from the command line.
#include "run.h"

int main(int argc, char** argv) {
  return protokoll_cli::Run(argc, argv);
}
