#include "widgets/EditboxValidation.h"

// The GUI library's strings hold code points, which the 32-bit library
// matches as they are.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <pcre2.h>

#include <CEGUI/Exceptions.h>
#include <CEGUI/PropertyHelper.h>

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
} // namespace

CEditboxValidator::~CEditboxValidator()
{
    pcre2_match_data_free(m_pMatch);
    pcre2_code_free(m_pCode);
}

void CEditboxValidator::setRegexString(const CEGUI::String& regex)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    // A text holding values that are no code points (surrogates, values
    // past U+10FFFF) cannot match there, rather than being an error.
    pcre2_code* code = pcre2_compile(CodePoints(regex), regex.length(), PCRE2_UTF | PCRE2_MATCH_INVALID_UTF,
                                     &error, &offset, nullptr);
    if (!code)
        throw CEGUI::InvalidRequestException("Bad RegEx set: '" + regex +
                                             "'.  Additional Information: " + ErrorText(error));
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    if (!match)
    {
        pcre2_code_free(code);
        throw CEGUI::InvalidRequestException("No memory to match the RegEx '" + regex + "'.");
    }
    pcre2_match_data_free(m_pMatch);
    pcre2_code_free(m_pCode);
    m_pCode = code;
    m_pMatch = match;
    m_Pattern = regex;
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
    const int result = pcre2_match(m_pCode, CodePoints(str), str.length(), 0, PCRE2_PARTIAL_SOFT | PCRE2_ANCHORED,
                                   m_pMatch, nullptr);
    if (result == PCRE2_ERROR_PARTIAL)
        return MS_PARTIAL;
    if (result >= 0)
    {
        const PCRE2_SIZE* range = pcre2_get_ovector_pointer(m_pMatch);
        return range[1] - range[0] == str.length() ? MS_VALID : MS_INVALID;
    }
    if (result == PCRE2_ERROR_NOMATCH)
        return MS_INVALID;
    throw CEGUI::InvalidRequestException("PCRE Error: " + CEGUI::PropertyHelper<int>::toString(result) + " (" +
                                         ErrorText(result) + ") occurred while attempting to match the RegEx '" +
                                         m_Pattern + "'.");
}

void CEditboxValidator::attachTo(CEGUI::Editbox& box)
{
    setRegexString(box.getValidationString());
    box.setValidator(this);
}

CValidatedEditbox::CValidatedEditbox(const CEGUI::String& type, const CEGUI::String& name)
    : CEGUI::Editbox(type, name)
{
    m_Validator.attachTo(*this);
}
} // namespace QGUI
