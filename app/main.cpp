/*
 * Passes the process arguments to RunCommandLine and returns its result as the exit status.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return wf::RunCommandLine(argc, argv);
}
