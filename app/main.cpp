// vantor: the game's executable. Reads the command line and hands over to RunApp.
#include <iostream>

#include "app/AppMain.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    vantor::Options options;
    if (auto code = vantor::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *code;
    return vantor::RunApp(options);
}
