#include "hit_regions.h"

#include "command_bridge.h"
#include "host_logging.h"

void registerHitRegionsCommand(CommandBridge& bridge, HitRegions& regions) {
    const Argument<RectList> rects{QStringLiteral("regions")};
    const Argument<double> ratio{QStringLiteral("ratio")};
    bridge.addCommand(QStringLiteral("set_hit_regions"), {rects, ratio},
                      [&regions, rects, ratio](const CommandArguments& a) {
                          const RectList& list = a.value(rects);
                          if (lcClickThrough().isDebugEnabled()) {
                              for (const Rect& r : list)
                                  qCDebug(lcClickThrough)
                                      << "interactive" << r.x << r.y << r.w << r.h;
                          }
                          regions.replace(list, a.value(ratio));
                          return CommandResult::value();
                      });
}
