// The event arguments being handed to script handlers now. The GUI library
// frees an event's arguments once the event is through, but a script may
// keep the object it was given: such a kept object is not read again.
#pragma once

namespace QGUI
{
class CDeliveredEventArgs
{
public:
    explicit CDeliveredEventArgs(const void* args);
    ~CDeliveredEventArgs();
    CDeliveredEventArgs(const CDeliveredEventArgs&) = delete;
    CDeliveredEventArgs& operator=(const CDeliveredEventArgs&) = delete;

    // Whether the arguments are being delivered to a handler now.
    static bool IsDelivered(const void* args);
};
} // namespace QGUI
