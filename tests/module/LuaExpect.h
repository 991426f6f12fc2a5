// Script text for tests that check many values from one Lua chunk: run it
// first, then call expect(label, got, want) in the chunks; the table
// "failures" collects every mismatch, so one test reads them all.
// error_of(f, ...) is the error a call raises, without the position Lua may
// put in front (the chunk's name may hold a colon), or "(no error)".
#pragma once

const char* const kLuaExpect = R"lua(
failures = {}
function expect(label, got, want)
    if got ~= want then
        table.insert(failures, label .. ": got " .. tostring(got) .. ", want " .. tostring(want))
    end
end
function error_of(f, ...)
    local ok, e = pcall(f, ...)
    if ok then return "(no error)" end
    return (string.gsub(tostring(e), "^.-:%d+: ", ""))
end
)lua";
