// Validation for the edit boxes. The GUI library as installed has no
// regular-expression matcher, so an edit box could not take a validation
// string: the module gives every edit box a matcher of its own, built on
// PCRE2, before anything sets one. The matcher tells whether a text matches
// its pattern whole (valid), is the start of a text that would (partial),
// or neither (invalid). The GUI library's own edit box ("CEGUI/Editbox",
// also the one inside stock widgets such as the spinner) is made with its
// matcher by the module's factory for that type.
#pragma once

#include <CEGUI/RegexMatcher.h>
#include <CEGUI/widgets/Editbox.h>

#include "core/ModuleMemory.h"

struct pcre2_real_code_32;
struct pcre2_real_match_data_32;

namespace QGUI
{
class CEditboxValidator : public CEGUI::RegexMatcher
{
public:
    CEditboxValidator() = default;
    ~CEditboxValidator() override;
    CEditboxValidator(const CEditboxValidator&) = delete;
    CEditboxValidator& operator=(const CEditboxValidator&) = delete;

    // A pattern that does not compile throws the GUI library's
    // InvalidRequestException and leaves the pattern in use as it was.
    void setRegexString(const CEGUI::String& regex) override;
    const CEGUI::String& getRegexString() const override;
    // Without a pattern every text is valid. A text that is no valid
    // sequence of code points is invalid; a match that cannot finish (its
    // limits reached) throws InvalidRequestException.
    MatchState getMatchStateOfString(const CEGUI::String& str) const override;

    // Takes the box's validation string as its pattern and becomes the
    // box's matcher. The box does not own it: it must live as long as the
    // box.
    void attachTo(CEGUI::Editbox& box);

private:
    CEGUI::String m_Pattern;
    pcre2_real_code_32* m_pCode = nullptr;
    pcre2_real_match_data_32* m_pMatch = nullptr;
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
