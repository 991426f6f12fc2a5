-- Lines a script logs (a chat line, say) that hold the log's own words: a
-- level tag in the middle of the text and the words of the run's banner.
-- Between them, one warning of two lines.
local log = CEGUI.Logger:getSingleton()
log:logEvent("chat: [Brenna] the server said (Error) and (Warn) today", CEGUI.Standard)
log:logEvent("a warning of two lines\nthe second line of the warning", CEGUI.Warnings)
log:logEvent("chat: [Brenna] +                     Crazy Eddie's GUI System - Event log                    +",
             CEGUI.Standard)
