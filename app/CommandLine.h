#pragma once
// The command line: every option, its checks, and the one-line refusals.
#include <optional>
#include <ostream>

#include "app/AppMain.h"

namespace vantor {

/// Reads the command line into `options`. Returns an exit code when the run ends here:
/// 0 after --help (written to `out`), non-zero after a refused option, whose reason goes
/// to `err` as one short line naming the option ("--level must be 1 or more").
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                                    std::ostream& err);

}  // namespace vantor
