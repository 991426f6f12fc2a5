#include <gtest/gtest.h>

#include <string>

#include "BrowserUrlParser.h"
#include "widgets/WebAddressCheck.h"

namespace
{
using QGUI::IsWebAddressAllowed;

struct Case
{
    const char* address;
    bool allowed;
};

void ExpectAll(const char* what, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(what) + ": " + c.address);
        EXPECT_EQ(IsWebAddressAllowed(c.address), c.allowed);
        // Whatever passes must take a browser to an allowed host.
        if (c.allowed)
        {
            EXPECT_TRUE(browser::GoesToAllowedHost(c.address));
        }
    }
}

TEST(WebAddressCheck, AllowsTheGamesHostsAndDomainInAnyLetterCase)
{
    ExpectAll("allowed", {
        {"about:blank", true},
        {"ABOUT:Blank", true},
        {"http://www.qxgame.example", true},
        {"http://www.qxgame.example/news/index.html?id=3#top", true},
        {"HTTP://WWW.QXGAME.EXAMPLE/", true},
        {"http://www.qxgame.example:8080/x", true},
        {"https://pay.partner.example/checkout?note=10%20gold", true},
        {"HTTPS://Pay.Partner.Example", true},
        {"http://help.partner.example/qxgame/", true},
        {"http://help.partner.example/qxgame/faq/index.html?q=a/../b", true},
        {"http://a.qxgame.example/", true},
        {"https://shop.eu.qxgame.example/item?id=7", true},
        {"http://A.QxGame.EXAMPLE", true},
        {"http://a-b.qxgame.example?x=1", true},
        {"http://1.qxgame.example#frag", true},
        {"https://x.qxgame.example:443/a%2Fb", true},
    });
}

TEST(WebAddressCheck, RefusesHostsThatOnlyContainTheDomain)
{
    ExpectAll("suffix inside a longer host", {
        {"http://a.qxgame.example.evil.test/", false},
        {"http://qxgame.example.evil.test", false},
        {"http://www.qxgame.example.evil.test/", false},
        {"https://pay.partner.example.evil.test/", false},
        {"https://pay.partner.exampleevil.test/", false},
        {"http://evil.testqxgame.example/", false},
        {"http://evil.test/.qxgame.example", false},
    });
}

TEST(WebAddressCheck, RefusesUserPartsBackslashesAndHostEndings)
{
    ExpectAll("userinfo", {
        {"http://a.qxgame.example@evil.test/", false},
        {"http://www.qxgame.example:80@evil.test/", false},
        {"https://pay.partner.example@evil.test/", false},
        {"http://user:secret@www.qxgame.example/", false},
    });
    ExpectAll("backslash", {
        {"http://evil.test\\a.qxgame.example/", false},
        {"http://a.qxgame.example\\@evil.test/", false},
        {"http:\\\\a.qxgame.example/", false},
        {"http://a.qxgame.example/path\\x", false},
    });
    ExpectAll("'?', '#' or a port ends the host", {
        {"http://evil.test?a.qxgame.example", false},
        {"http://evil.test#.qxgame.example", false},
        {"http://evil.test:80?.qxgame.example", false},
        {"http://evil.test:80/.qxgame.example", false},
    });
}

TEST(WebAddressCheck, RefusesEverySchemeButTheWebs)
{
    ExpectAll("scheme", {
        {"javascript:alert(1);'://x.qxgame.example'", false},
        {"JavaScript://x.qxgame.example/%0Aalert(1)", false},
        {"vbscript:msgbox('://x.qxgame.example')", false},
        {"file://a.qxgame.example/share/a.html", false},
        {"file://a.qxgame.example.evil.test/share/a.html", false},
        {"ftp://a.qxgame.example/", false},
        {"data:text/html,<script>//a.qxgame.example", false},
        {"res://ieframe.dll/", false},
        {"mailto:a@x.qxgame.example", false},
        {"//a.qxgame.example/", false},
        {"www.qxgame.example", false},
    });
    ExpectAll("'://' inside a query or script", {
        {"http:evil.test/?q=://x.qxgame.example", false},
        {"http:/evil.test/?q=://x.qxgame.example", false},
        {"https:evil.test#://a.qxgame.example", false},
    });
}

TEST(WebAddressCheck, PrefixesNeedTheirSchemeHostAndPath)
{
    ExpectAll("prefix", {
        {"http://pay.partner.example/", false},  // the prefix is https only
        {"http://help.partner.example/", false},
        {"http://help.partner.example/qxgamex/", false},
        {"http://help.partner.example/QXGAME/", false},
        {"http://help.partner.example?/qxgame/", false},
        {"http://help.partner.example/qxgame/../admin", false},
        {"http://help.partner.example/qxgame/./../admin", false},
        {"http://help.partner.example/qxgame/%2e%2E/admin", false},
        {"http://help.partner.example/qxgame/.%2e", false},
        {"http://help.partner.example:8080/qxgame/a", true},
    });
}

TEST(WebAddressCheck, RefusesAboutPagesOtherThanBlank)
{
    ExpectAll("about", {
        {"about:<html><script>alert(1)</script></html>", false},
        {"about:blank#x", false},
        {"about:blank?x", false},
        {"about:", false},
        {"about:srcdoc", false},
    });
}

TEST(WebAddressCheck, RefusesControlCharactersSpacesAndEscapes)
{
    ExpectAll("control characters and spaces", {
        {"http://a.qxgame.example/\t", false},
        {"jav\tascript:alert('://a.qxgame.example')", false},
        {"http://a.qxgame.example/ x", false},
        {"\x01http://a.qxgame.example", false},
        {" http://a.qxgame.example", false},
        {"http://evil.test\n.qxgame.example", false},
        {"http://a.qxgame.example\x7f", false},
    });
    ExpectAll("percent-encoding in the authority", {
        {"http://a.qxgame.example%2eevil.test/", false},
        {"http://evil.test%2f.qxgame.example", false},
        {"http://%77ww.qxgame.example/", false},
        {"http://a.qxgame.example%40evil.test", false},
    });
    ExpectAll("characters outside ASCII", {
        {"http://\xEF\xBD\x81.qxgame.example/", false},        // full-width a
        {"http://evil.test\xE3\x80\x82qxgame.example/", false}, // ideographic full stop
        {"http://a.qxgame.example/\xC3\xA9", false},
    });
}

TEST(WebAddressCheck, RefusesMalformedAuthorities)
{
    ExpectAll("malformed", {
        {"", false},
        {"http", false},
        {"http:", false},
        {"http://", false},
        {"http:///a.qxgame.example", false},
        {"http:/a.qxgame.example", false},
        {"http://.qxgame.example", false},
        {"http://qxgame.example", false},
        {"http://a..qxgame.example", false},
        {"http://a.qxgame.example./", false},
        {"http://a.qxgame.example:/", false},
        {"http://a.qxgame.example:0/", false},
        {"http://a.qxgame.example:65536/", false},
        {"http://a.qxgame.example:123456/", false},
        {"http://a.qxgame.example:80:80/", false},
        {"http://a.qxgame.example:+80/", false},
        {"http://[::1]/", false},
        {"http://a_b.qxgame.example", false},
    });
    EXPECT_FALSE(IsWebAddressAllowed(static_cast<const char*>(nullptr)));
}

TEST(WebAddressCheck, HostLengthLimits)
{
    const std::string domain = QGUI::kAllowedWebDomain;
    const std::string label63(63, 'a');
    EXPECT_TRUE(IsWebAddressAllowed("http://" + label63 + domain));
    EXPECT_FALSE(IsWebAddressAllowed("http://" + label63 + "a" + domain));
    std::string host;
    while (host.size() + domain.size() < QGUI::kMaxWebHostLength - 1)
        host += "a.";
    host.pop_back();
    EXPECT_TRUE(IsWebAddressAllowed("http://" + host + domain));
    EXPECT_FALSE(IsWebAddressAllowed("http://aa." + host + domain));
}

TEST(WebAddressCheck, HugeAddressesAreCheckedWhole)
{
    const std::string path(1 << 20, 'p');
    EXPECT_TRUE(IsWebAddressAllowed("http://a.qxgame.example/" + path));
    EXPECT_FALSE(IsWebAddressAllowed("http://a.qxgame.example/" + path + " "));
    std::string labels;
    for (int i = 0; i < 100000; ++i)
        labels += "a.";
    EXPECT_FALSE(IsWebAddressAllowed("http://" + labels + "qxgame.example/"));
}

TEST(WebAddressCheck, ParseGivesThePiecesInTheirOwnCase)
{
    QGUI::WebAddress parsed;
    ASSERT_TRUE(QGUI::ParseWebAddress("HTTPS://Shop.QXGame.example:8443/a?b#c", &parsed));
    EXPECT_EQ(parsed.scheme, "HTTPS");
    EXPECT_EQ(parsed.host, "Shop.QXGame.example");
    EXPECT_EQ(parsed.rest, "/a?b#c");
    ASSERT_TRUE(QGUI::ParseWebAddress("http://evil.test", &parsed));
    EXPECT_EQ(parsed.host, "evil.test");
    EXPECT_EQ(parsed.rest, "");
}

// The oracle itself must see through the tricks, or the fuzz target would
// prove nothing.
TEST(BrowserUrlParser, FindsWhereABrowserGoes)
{
    struct Seen
    {
        const char* address;
        const char* scheme;
        const char* host;
    };
    const Seen seen[] = {
        {"http://a.qxgame.example@evil.test/", "http", "evil.test"},
        {"http://evil.test\\a.qxgame.example/", "http", "evil.test"},
        {"HTTP:evil.test/?q=://x.qxgame.example", "http", "evil.test"},
        {" http://A.B.example.:80/ ", "http", "a.b.example"},
        {"ht\ttp://%77ww.evil.test", "http", "www.evil.test"},
        {"javascript:x", "javascript", ""},
        {"//evil.test/x", "", "evil.test"},
    };
    for (const Seen& s : seen)
    {
        SCOPED_TRACE(s.address);
        const browser::Url url = browser::Parse(s.address);
        EXPECT_EQ(url.scheme, s.scheme);
        EXPECT_EQ(url.host, s.host);
    }
}
} // namespace
