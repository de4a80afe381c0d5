// vantor: the game's executable. Reads the command line and hands over to RunApp.
#include <iostream>

#include "app/AppMain.h"
#include "app/CommandLine.h"
#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"
#endif

int main(int argc, char** argv) {
    vantor::Options options;
#ifdef __EMSCRIPTEN__
    vantor::KeepDataInBrowser();
#endif
    if (auto code = vantor::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *code;
    return vantor::RunApp(options);
}
