// Validation for the edit boxes. The GUI library as installed has no
// regular-expression matcher, so an edit box could not take a validation
// string: the module gives every edit box a matcher of its own, built on
// PCRE2, before anything sets one. The matcher tells whether a text matches
// its pattern whole (valid), is the start of a text that would (partial),
// or neither (invalid). The GUI library's own edit box ("CEGUI/Editbox",
// also the one inside stock widgets such as the spinner) is made with its
// matcher by the module's factory for that type.
//
// Patterns come from layouts and scripts, so one validation is bounded in
// time and memory whatever the pattern: the limits below grow with the
// text's length, and a match that reaches them counts as invalid.
#pragma once

#include <CEGUI/RegexMatcher.h>
#include <CEGUI/widgets/Editbox.h>

#include <cstddef>
#include <cstdint>

#include "core/ModuleMemory.h"

struct pcre2_real_code_32;
struct pcre2_real_match_data_32;
struct pcre2_real_match_context_32;

namespace QGUI
{
class CEditboxValidator : public CEGUI::RegexMatcher
{
public:
    // --- bounds of one validation of a text of n characters ---
    // Work is counted in character comparisons. A step of the matcher (a
    // backtracking point) counts StepWork, and any step may also go over
    // the whole text once (a back-reference compares what its group took,
    // a repeat that keeps what it takes reads all it can): a validation
    // makes at most ValidationWork / (StepWork + n) steps.
    static constexpr uint64_t ValidationWork = 64000000;
    static constexpr uint64_t StepWork = 128;
    // Backtracking memory: HeapBaseKiB and HeapBytesPerChar for each
    // character, at most HeapMaxKiB; nesting stops where its frames would
    // pass that.
    static constexpr uint64_t HeapBaseKiB = 1024;
    static constexpr uint64_t HeapBytesPerChar = 256;
    static constexpr uint64_t HeapMaxKiB = 32 * 1024;
    // The matcher keeps its backtracking memory between validations up to
    // this much; a validation allowed more frees it when it ends.
    static constexpr uint64_t KeptHeapKiB = 2048;
    // A character costs more in some items than in others (a class of many
    // properties asks each of them), which the step count does not see: the
    // match also stops at TimeLimitMs. One item's pass over the text is
    // counted as n times (the pattern's length + ItemWork) comparisons; the
    // clock is read before every ClockReadWork / pass items (1 to
    // MaxItemsPerClockRead). A text whose pass is more than MaxPassWork is
    // not matched at all, as a single item could take longer.
    static constexpr uint32_t TimeLimitMs = 40;
    static constexpr uint64_t ItemWork = 8;
    static constexpr uint64_t ClockReadWork = uint64_t(1) << 20;
    static constexpr uint64_t MaxItemsPerClockRead = 64;
    static constexpr uint64_t MaxPassWork = uint64_t(1) << 30;

    CEditboxValidator() = default;
    ~CEditboxValidator() override;
    CEditboxValidator(const CEditboxValidator&) = delete;
    CEditboxValidator& operator=(const CEditboxValidator&) = delete;

    // A pattern that does not compile throws the GUI library's
    // InvalidRequestException and leaves the pattern in use as it was; the
    // box it is attached to reports that pattern as its validation string
    // again (the GUI library stores the new string before it asks the
    // matcher).
    void setRegexString(const CEGUI::String& regex) override;
    const CEGUI::String& getRegexString() const override;
    // Without a pattern every text is valid. A text that is no valid
    // sequence of code points is invalid, and so is one the match cannot
    // decide within its bounds (the pattern's first such text brings a
    // warning to the GUI log).
    MatchState getMatchStateOfString(const CEGUI::String& str) const override;

    // Takes the box's validation string as its pattern and becomes the
    // box's matcher. The box does not own it: it must live as long as the
    // box.
    void attachTo(CEGUI::Editbox& box);

private:
    struct Limits
    {
        uint64_t passWork;
        uint32_t steps;
        uint32_t depth;
        uint32_t heapKiB;
        uint32_t itemsPerClockRead;
    };
    // The limits of one validation of a text of length characters with a
    // pattern of patternLength characters whose backtracking frames take
    // frameSize bytes.
    static Limits LimitsFor(size_t length, size_t patternLength, size_t frameSize);
    // The match could not finish; why, in words for the log.
    MatchState undecided(const CEGUI::String& why) const;

    CEGUI::String m_Pattern;
    CEGUI::Editbox* m_pBox = nullptr;
    pcre2_real_code_32* m_pCode = nullptr;
    size_t m_nFrameSize = 0;
    // Made when a validation needs them; the match data goes after a
    // validation that may have grown it past KeptHeapKiB.
    mutable pcre2_real_match_data_32* m_pMatch = nullptr;
    mutable pcre2_real_match_context_32* m_pContext = nullptr;
    // Whether the pattern's warning of an undecided text was written.
    mutable bool m_bWarned = false;
};

// The GUI library's edit box with a matcher that lives and goes with it.
class CValidatedEditbox : public CEGUI::Editbox, public CModuleObject
{
public:
    CValidatedEditbox(const CEGUI::String& type, const CEGUI::String& name);

private:
    CEditboxValidator m_Validator;
};
} // namespace QGUI
