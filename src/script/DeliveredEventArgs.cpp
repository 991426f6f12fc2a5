/*
 * Keeps a stack of the event-argument addresses now being delivered: each CDeliveredEventArgs
 * pushes its address when built and pops when destroyed, so IsDelivered finds an address only
 * while a delivery holding it lasts.
 */
#include "script/DeliveredEventArgs.h"

#include <algorithm>
#include <vector>

namespace QGUI
{
namespace
{
// Innermost delivery last; events fired from handlers nest.
std::vector<const void*>& Delivered()
{
    static std::vector<const void*> args;
    return args;
}
} // namespace

CDeliveredEventArgs::CDeliveredEventArgs(const void* args)
{
    Delivered().push_back(args);
}

CDeliveredEventArgs::~CDeliveredEventArgs()
{
    // Pops the last entry rather than this object's own, so scopes must end innermost first, as
    // stack objects do.
    Delivered().pop_back();
}

bool CDeliveredEventArgs::IsDelivered(const void* args)
{
    const std::vector<const void*>& delivered = Delivered();
    return std::find(delivered.rbegin(), delivered.rend(), args) != delivered.rend();
}
} // namespace QGUI
