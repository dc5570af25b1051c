// qvxctl: the windows' installs, upgrades and checks from a command line.
#include "cli/run.h"
#include "platform/console.h"

int main(int argc, char** argv) { return cli::Run(platform::console::Arguments(argc, argv)); }
