#include "hit_regions.h"

#include "command_bridge.h"

void registerHitRegionsCommand(CommandBridge& bridge, HitRegions& regions) {
    const Argument<RectList> rects{QStringLiteral("regions")};
    const Argument<double> ratio{QStringLiteral("ratio")};
    bridge.addCommand(QStringLiteral("set_hit_regions"), {rects, ratio},
                      [&regions, rects, ratio](const CommandArguments& a) {
                          regions.replace(a.value(rects), a.value(ratio));
                          return CommandResult::value();
                      });
}
