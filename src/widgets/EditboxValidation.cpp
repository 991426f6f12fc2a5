#include "widgets/EditboxValidation.h"

// The GUI library's strings hold code points, which the 32-bit library
// matches as they are.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <CEGUI/Exceptions.h>
#include <CEGUI/Logger.h>

#include <algorithm>
#include <chrono>

namespace QGUI
{
namespace
{
// PCRE2's own words for an error code.
CEGUI::String ErrorText(int code)
{
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof(buffer) / sizeof(buffer[0]));
    CEGUI::String text;
    for (int i = 0; i < length; ++i)
        text.push_back(static_cast<CEGUI::utf32>(buffer[i]));
    return text;
}

PCRE2_SPTR CodePoints(const CEGUI::String& s)
{
    return reinterpret_cast<PCRE2_SPTR>(s.ptr());
}

using Clock = std::chrono::steady_clock;

struct Deadline
{
    Clock::time_point end;
    uint32_t itemsPerRead;
    uint32_t itemsToRead;
};

// Called before each item of the pattern: ends the match once its time is
// up.
int StopAtDeadline(pcre2_callout_block*, void* data)
{
    Deadline& deadline = *static_cast<Deadline*>(data);
    if (--deadline.itemsToRead > 0)
        return 0;
    deadline.itemsToRead = deadline.itemsPerRead;
    return Clock::now() < deadline.end ? 0 : PCRE2_ERROR_CALLOUT;
}

// The edit box's copy of its validation string, which the box sets before
// it hands the string to its matcher.
struct BoxValidationString : CEGUI::Editbox
{
    static CEGUI::String& Of(CEGUI::Editbox& box) { return box.*(&BoxValidationString::d_validationString); }
};
} // namespace

CEditboxValidator::Limits CEditboxValidator::LimitsFor(size_t length, size_t patternLength, size_t frameSize)
{
    const uint64_t n = length;
    const uint64_t pass = n * (patternLength + ItemWork);
    const uint64_t steps = std::max<uint64_t>(1, ValidationWork / (StepWork + n));
    const uint64_t heapKiB = std::min(HeapMaxKiB, HeapBaseKiB + n * HeapBytesPerChar / 1024);
    const uint64_t depth = std::clamp<uint64_t>(heapKiB * 1024 / std::max<size_t>(frameSize, 1), 1, steps);
    const uint64_t items = std::clamp<uint64_t>(ClockReadWork / std::max<uint64_t>(pass, 1), 1, MaxItemsPerClockRead);
    return Limits{pass, static_cast<uint32_t>(steps), static_cast<uint32_t>(depth), static_cast<uint32_t>(heapKiB),
                  static_cast<uint32_t>(items)};
}

CEditboxValidator::~CEditboxValidator()
{
    pcre2_match_data_free(m_pMatch);
    pcre2_match_context_free(m_pContext);
    pcre2_code_free(m_pCode);
}

void CEditboxValidator::setRegexString(const CEGUI::String& regex)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    // A text holding values that are no code points (surrogates, values
    // past U+10FFFF) cannot match there, rather than being an error.
    // Each item is preceded by a callout that keeps the time limit.
    pcre2_code* code = pcre2_compile(CodePoints(regex), regex.length(),
                                     PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_AUTO_CALLOUT, &error, &offset,
                                     nullptr);
    if (!code)
    {
        // Every later attempt with the same string is refused the same way.
        if (m_pBox)
            BoxValidationString::Of(*m_pBox) = m_Pattern;
        throw CEGUI::InvalidRequestException("Bad RegEx set: '" + regex +
                                             "'.  Additional Information: " + ErrorText(error));
    }
    size_t frameSize = 0;
    pcre2_pattern_info(code, PCRE2_INFO_FRAMESIZE, &frameSize);
    // The match data fits the pattern's groups: the next validation makes
    // it.
    pcre2_match_data_free(m_pMatch);
    m_pMatch = nullptr;
    pcre2_code_free(m_pCode);
    m_pCode = code;
    m_nFrameSize = frameSize;
    m_Pattern = regex;
    m_bWarned = false;
}

const CEGUI::String& CEditboxValidator::getRegexString() const
{
    return m_Pattern;
}

// The match is anchored at the text's start and may end at the text's end
// still wanting more (partial); a complete match must take the whole text.
CEGUI::RegexMatcher::MatchState CEditboxValidator::getMatchStateOfString(const CEGUI::String& str) const
{
    if (!m_pCode)
        return MS_VALID;
    if (!m_pContext)
        m_pContext = pcre2_match_context_create(nullptr);
    if (!m_pMatch)
        m_pMatch = pcre2_match_data_create_from_pattern(m_pCode, nullptr);
    if (!m_pContext || !m_pMatch)
        return undecided(ErrorText(PCRE2_ERROR_NOMEMORY));
    const Limits limits = LimitsFor(str.length(), m_Pattern.length(), m_nFrameSize);
    if (limits.passWork > MaxPassWork)
        return undecided("the text is too long for the pattern");

    pcre2_set_match_limit(m_pContext, limits.steps);
    pcre2_set_depth_limit(m_pContext, limits.depth);
    pcre2_set_heap_limit(m_pContext, limits.heapKiB);
    Deadline deadline{Clock::now() + std::chrono::milliseconds(TimeLimitMs), limits.itemsPerClockRead,
                      limits.itemsPerClockRead};
    pcre2_set_callout(m_pContext, &StopAtDeadline, &deadline);
    const int result = pcre2_match(m_pCode, CodePoints(str), str.length(), 0, PCRE2_PARTIAL_SOFT | PCRE2_ANCHORED,
                                   m_pMatch, m_pContext);
    MatchState state = MS_INVALID;
    if (result == PCRE2_ERROR_PARTIAL)
        state = MS_PARTIAL;
    else if (result >= 0)
    {
        const PCRE2_SIZE* range = pcre2_get_ovector_pointer(m_pMatch);
        state = range[1] - range[0] == str.length() ? MS_VALID : MS_INVALID;
    }
    else if (result == PCRE2_ERROR_CALLOUT)
        state = undecided("out of time");
    else if (result != PCRE2_ERROR_NOMATCH)
        state = undecided(ErrorText(result));

    // The backtracking memory stays with the match data.
    if (limits.heapKiB > KeptHeapKiB)
    {
        pcre2_match_data_free(m_pMatch);
        m_pMatch = nullptr;
    }
    return state;
}

CEGUI::RegexMatcher::MatchState CEditboxValidator::undecided(const CEGUI::String& why) const
{
    if (!m_bWarned)
    {
        m_bWarned = true;
        if (CEGUI::Logger* logger = CEGUI::Logger::getSingletonPtr())
            logger->logEvent("Edit box '" + (m_pBox ? m_pBox->getNamePath() : CEGUI::String()) +
                                 "': matching its validation string '" + m_Pattern + "' stopped (" + why +
                                 "); texts it cannot decide count as invalid.",
                             CEGUI::Warnings);
    }
    return MS_INVALID;
}

void CEditboxValidator::attachTo(CEGUI::Editbox& box)
{
    setRegexString(box.getValidationString());
    m_pBox = &box;
    box.setValidator(this);
}

CValidatedEditbox::CValidatedEditbox(const CEGUI::String& type, const CEGUI::String& name)
    : CEGUI::Editbox(type, name)
{
    m_Validator.attachTo(*this);
}
} // namespace QGUI
