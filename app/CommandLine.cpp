#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace wf {

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Wreckfield: arena vehicle combat"};
    app.set_version_flag("--version", std::string("wreckfield ") + WF_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    std::cout << "wreckfield\n";
    return 0;
}

}  // namespace wf
