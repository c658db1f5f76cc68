// toc and contents: not built yet.
#include "cli/commands.h"

namespace mz::cli {
int RunToc(Args&) { Complain("toc: not available yet"); return kExitUsage; }
int RunContents(Args&) { Complain("contents: not available yet"); return kExitUsage; }
}  // namespace mz::cli
