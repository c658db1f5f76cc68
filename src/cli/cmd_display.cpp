// page, style and convert: not built yet.
#include "cli/commands.h"

namespace mz::cli {
int RunPage(Args&) { Complain("page: not available yet"); return kExitUsage; }
int RunStyle(Args&) { Complain("style: not available yet"); return kExitUsage; }
int RunConvert(Args&) { Complain("convert: not available yet"); return kExitUsage; }
}  // namespace mz::cli
