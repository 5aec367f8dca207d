/*
 * Connects the interface's report of its interactive rectangles to the shared HitRegions. A
 * set_hit_regions call swaps in the whole list together with its ratio, then lets the host react
 * through `replaced`.
 */
#include "hit_regions.h"

#include "command_bridge.h"
#include "host_commands.h"
#include "host_logging.h"

void registerHitRegionsCommand(CommandBridge& bridge, HitRegions& regions,
                               std::function<void()> replaced) {
    bridge.addCommand(host_commands::set_hit_regions,
                      [&regions, replaced = std::move(replaced)](
                          const RectList& list, double ratio) -> Result<Nothing> {
                          if (lcClickThrough().isDebugEnabled()) {
                              for (const Rect& r : list)
                                  qCDebug(lcClickThrough)
                                      << "interactive" << r.x << r.y << r.w << r.h;
                          }
                          regions.replace(list, ratio);
                          // `replaced` may be empty, as its default is, and calling an empty
                          // std::function would throw.
                          if (replaced)
                              replaced();
                          return {};
                      });
}
