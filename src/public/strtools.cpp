/*
 * Converts text between UTF-16, UTF-8 and the local code page, formats and parses numbers
 * independent of the process locale, and copies or appends C strings within a size. Conversions
 * write into two function-local static buffers, one narrow and one wide, built on first use at
 * CODEPAGE_BUFFER_SIZE units and grown but never shrunk. Utf8ToAnsi and AnsiToUtf8 chain the wide
 * buffer into the narrow one. StrSnprintf and WideSprintf format inside a CNumberTextScope, which
 * switches the calling thread to one shared "C" locale and restores the previous locale when it
 * ends.
 */
#include "strtools.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "codepage.h"
#include "tier0.h"

namespace
{

std::vector<char>& NarrowBuffer()
{
    static std::vector<char> buffer(CODEPAGE_BUFFER_SIZE, '\0');
    return buffer;
}

std::vector<char16_t>& WideBuffer()
{
    static std::vector<char16_t> buffer(CODEPAGE_BUFFER_SIZE, u'\0');
    return buffer;
}

// Gives the value of one hexadecimal digit in either case, and -1 for any other byte, which is
// what ends the hex loops of both parsers.
int HexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The "C" locale, made once; null only when it cannot be made.
locale_t NumberTextLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

} // namespace

CNumberTextScope::CNumberTextScope() : m_previous(static_cast<locale_t>(0))
{
    // A thread in an outer scope uses the "C" locale already.
    const locale_t c = NumberTextLocale();
    // A null argument makes uselocale only report the thread's locale. m_previous stays null
    // unless the locale was switched here, so the destructor restores only what this scope
    // changed.
    if (c && uselocale(static_cast<locale_t>(0)) != c)
        m_previous = uselocale(c);
}

CNumberTextScope::~CNumberTextScope()
{
    if (m_previous)
        uselocale(m_previous);
}

bool CNumberTextScope::IsHeld()
{
    const locale_t c = NumberTextLocale();
    return c && uselocale(static_cast<locale_t>(0)) == c;
}

const char* Utf16ToMultiByte(const char16_t* wide, int codePage)
{
    std::vector<char>& out = NarrowBuffer();
    if (!wide)
    {
        out[0] = '\0';
        return out.data();
    }
    const uint32_t cp = static_cast<uint32_t>(codePage);
    // Length -1 converts through the terminator, so written counts it. The first try uses the
    // buffer as it stands; a result of 0 may mean it is too small, so the needed size is asked
    // with a null output and the buffer grows only when that size is larger.
    int written = WideCharToMultiByte(cp, 0, wide, -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    if (written == 0)
    {
        int needed = WideCharToMultiByte(cp, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        if (needed > static_cast<int>(out.size()))
        {
            out.resize(static_cast<size_t>(needed));
            written = WideCharToMultiByte(cp, 0, wide, -1, out.data(), needed, nullptr, nullptr);
        }
    }
    if (written == 0)
        out[0] = '\0';
    return out.data();
}

const char16_t* MultiByteToUtf16(const char* text, int codePage)
{
    std::vector<char16_t>& out = WideBuffer();
    if (!text)
    {
        out[0] = u'\0';
        return out.data();
    }
    const uint32_t cp = static_cast<uint32_t>(codePage);
    int written = MultiByteToWideChar(cp, 0, text, -1, out.data(), static_cast<int>(out.size()));
    if (written == 0)
    {
        int needed = MultiByteToWideChar(cp, 0, text, -1, nullptr, 0);
        if (needed > static_cast<int>(out.size()))
        {
            out.resize(static_cast<size_t>(needed));
            written = MultiByteToWideChar(cp, 0, text, -1, out.data(), needed);
        }
    }
    // written counts the terminator, so "ab" gives written 3 and out[2] is set to NUL again; a
    // failure leaves the empty text rather than stale content.
    if (written == 0)
        out[0] = u'\0';
    else
        out[static_cast<size_t>(written) - 1] = u'\0';
    return out.data();
}

namespace
{
// Plain ASCII reads the same in UTF-8 and in a local code page that keeps
// ASCII: it is copied into the narrow buffer unconverted. False when the
// text needs the conversion.
bool CopyAsciiToNarrow(const char* text, const char** result)
{
    if (!LocalCodePageKeepsAscii())
        return false;
    const size_t length = std::strlen(text);
    if (!IsAsciiText(text, length))
        return false;
    std::vector<char>& out = NarrowBuffer();
    if (out.size() < length + 1)
        out.resize(length + 1);
    std::memcpy(out.data(), text, length + 1);
    *result = out.data();
    return true;
}
} // namespace

const char* Utf8ToAnsi(const char* text, const char* defaultValue)
{
    if (!text)
        return defaultValue;
    const char* ascii = nullptr;
    if (CopyAsciiToNarrow(text, &ascii))
        return ascii;
    // The inner call fills the wide buffer and the outer call reads it into the narrow buffer;
    // because the buffers differ, the intermediate text is not overwritten while it is read. The
    // result replaces any earlier narrow-buffer text.
    return Utf16ToMultiByte(MultiByteToUtf16(text, CP_UTF8), CP_ACP);
}

const char* AnsiToUtf8(const char* text, const char* defaultValue)
{
    if (!text)
        return defaultValue;
    const char* ascii = nullptr;
    if (CopyAsciiToNarrow(text, &ascii))
        return ascii;
    return Utf16ToMultiByte(MultiByteToUtf16(text, CP_ACP), CP_UTF8);
}

char* StrNCat(char* dest, const char* src, int destSize, int maxCharsToAppend)
{
    AssertValidStringPtr(dest);
    AssertValidStringPtr(src);
    _AssertValidWritePtr(dest, destSize);
    if (!dest || !src || destSize <= 0 || maxCharsToAppend == 0)
        return dest;
    const size_t size = static_cast<size_t>(destSize);
    // Bounding strnlen by destSize means an unterminated dest is never read past its size.
    const size_t length = strnlen(dest, size);
    if (length >= size)
        return dest;
    // This is the room left, limited by a positive maxCharsToAppend and then by where src ends.
    // Example: destSize 8 and dest "abc" give 4; maxCharsToAppend 2 cuts it to 2; src "xyz" then
    // appends "xy", leaving "abcxy".
    size_t count = size - 1 - length;
    if (maxCharsToAppend > 0 && static_cast<size_t>(maxCharsToAppend) < count)
        count = static_cast<size_t>(maxCharsToAppend);
    count = strnlen(src, count);
    if (count == 0)
        return dest;
    std::memcpy(dest + length, src, count);
    dest[length + count] = '\0';
    dest[size - 1] = '\0';
    return dest;
}

int StrSnprintf(char* dest, int size, const char* format, ...)
{
    AssertValidStringPtr(format);
    _AssertValidWritePtr(dest, size);
    if (!dest || size <= 0 || !format)
        return 0;
    CNumberTextScope numbers;
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length the whole text would have. Example: size 4 and a 5-character
    // result store "hel" and return 4, which tells the caller the text was cut.
    int length = std::vsnprintf(dest, static_cast<size_t>(size), format, args);
    va_end(args);
    if (length < 0)
    {
        dest[0] = '\0';
        return 0;
    }
    if (length >= size)
    {
        dest[size - 1] = '\0';
        return size;
    }
    return length;
}

void StrNCopy(char* dest, const char* src, int size)
{
    AssertValidStringPtr(src);
    _AssertValidWritePtr(dest, size);
    if (!dest || size <= 0)
        return;
    if (!src)
    {
        dest[0] = '\0';
        return;
    }
    size_t count = strnlen(src, static_cast<size_t>(size) - 1);
    std::memcpy(dest, src, count);
    dest[count] = '\0';
}

int StringToInt(const char* text)
{
    AssertValidStringPtr(text);
    if (!text)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    uint32_t sign = 1;
    if (*p == '-')
    {
        sign = static_cast<uint32_t>(-1);
        ++p;
    }
    // Unsigned arithmetic lets overflow wrap modulo 2^32, and multiplying by the all-ones sign
    // negates in the same modulus, so "-0x10" reads 16 and returns -16. No whitespace or '+' is
    // skipped, so " 5" gives 0.
    uint32_t value = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        p += 2;
        for (int digit; (digit = HexDigit(*p)) >= 0; ++p)
            value = (value << 4) + static_cast<uint32_t>(digit);
    }
    else if (*p == '\'')
    {
        // The byte after the quote is read as a signed 8-bit value, so bytes from 0x80 up come out
        // negative; a quote at the end of the text gives 0.
        value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(p[1])));
    }
    else
    {
        for (; *p >= '0' && *p <= '9'; ++p)
            value = value * 10 + (*p - '0');
    }
    return static_cast<int32_t>(value * sign);
}

float StringToFloat(const char* text)
{
    AssertValidStringPtr(text);
    if (!text)
        return 0.0f;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    double sign = 1.0;
    if (*p == '-')
    {
        sign = -1.0;
        ++p;
    }
    double value = 0.0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        p += 2;
        for (int digit; (digit = HexDigit(*p)) >= 0; ++p)
            value = value * 16.0 + digit;
    }
    else if (*p == '\'')
    {
        value = static_cast<int8_t>(p[1]);
    }
    else
    {
        // pointAt records how many digits came before the '.', and afterwards the value is divided
        // by 10 once per digit after it. For "12.5", the digits read as 125 with digits 3 and
        // pointAt 2, and one division gives 12.5. A later '.' moves pointAt.
        long digits = 0;
        long pointAt = -1;
        for (;; ++p)
        {
            if (*p == '.')
                pointAt = digits;
            else if (*p >= '0' && *p <= '9')
            {
                value = value * 10.0 + (*p - '0');
                ++digits;
            }
            else
                break;
        }
        if (pointAt >= 0)
            for (long i = pointAt; i < digits; ++i)
                value /= 10.0;
    }
    value *= sign;
    // Beyond the float range the result is an infinity.
    if (value > 3.4028234663852886e38)
        return __builtin_huge_valf();
    if (value < -3.4028234663852886e38)
        return -__builtin_huge_valf();
    return static_cast<float>(value);
}

int WideSprintf(char16_t* dest, int destUnits, const char16_t* format, ...)
{
    if (!dest || destUnits <= 0)
        return 0;
    if (!format)
    {
        dest[0] = u'\0';
        return 0;
    }
    // The format is taken as ASCII; numbers format the same in both widths.
    std::vector<char> narrowFormat;
    // Non-ASCII units become '?', because only a narrow format can go to vsnprintf.
    for (const char16_t* f = format; *f; ++f)
        narrowFormat.push_back(*f < 0x80 ? static_cast<char>(*f) : '?');
    narrowFormat.push_back('\0');

    std::vector<char> text(static_cast<size_t>(destUnits));
    CNumberTextScope numbers;
    va_list args;
    va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int length = std::vsnprintf(text.data(), text.size(), narrowFormat.data(), args);
#pragma GCC diagnostic pop
    va_end(args);
    if (length < 0)
    {
        dest[0] = u'\0';
        return 0;
    }
    // Example: destUnits 4 and a 6-character text give count 3, with the terminator at dest[3].
    // Each byte widens as unsigned, so bytes 0x80-0xFF become U+0080-U+00FF.
    int count = length < destUnits ? length : destUnits - 1;
    for (int i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
    dest[count] = u'\0';
    return count;
}

int WideLength(const char16_t* text)
{
    if (!text)
        return 0;
    int n = 0;
    while (text[n])
        ++n;
    return n;
}
