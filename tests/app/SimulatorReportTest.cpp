/*
 * Runs a ten-minute simulation that writes a report folder, then checks its three files against
 * each other and against standard output. The SVG goes through a small recursive XML reader that
 * fills a tree of elements, and the checks search that tree by tag and compare point counts,
 * labels and marker positions with the timeline and the summary. The other tests call the chart
 * code directly, with an empty run, huge amounts, and tables of expected ticks and texts. Tests on
 * the fixture share one folder name, cleared before and after each.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/ReportChart.h"
#include "app/ReportWriter.h"
#include "app/Simulator.h"
#include "platform/core/Log.h"
#include "tests/app/SimulatorScene.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A trailing separator adds no empty last part: "a,b," split at ',' gives "a" and "b". That keeps
// the row counts exact and makes back() the last printed line. Empty parts in the middle are kept.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

// One element of a parsed XML document.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<Element> children;

    // Adds this element before its children, so matches come in document order; the marker check
    // needs that to pair markers with level purchases by index. The pointers lead into the tree
    // and hold only while it stays unchanged.
    void Collect(const std::string& n, std::vector<const Element*>& out) const {
        if (name == n) out.push_back(this);
        for (const Element& c : children) c.Collect(n, out);
    }
    std::vector<const Element*> All(const std::string& n) const {
        std::vector<const Element*> out;
        Collect(n, out);
        return out;
    }
};

// A strict reader of the XML we write: a declaration, then elements with quoted attributes,
// text without markup characters, and the five entities. It fails on anything else, such as
// a tag closed out of order or a stray '&' or '<'.
class Xml {
public:
    // Accepts one root element, with an optional declaration before it. On failure why holds the
    // reason and the offset, and root may be partly filled. Pass a fresh Element: attributes left
    // from an earlier parse would count as duplicates.
    static bool Parse(const std::string& s, Element& root, std::string& why) {
        Xml x(s);
        x.Space();
        if (x.s.compare(x.i, 5, "<?xml") == 0) {
            const auto end = x.s.find("?>", x.i);
            if (end == std::string::npos) return x.Fail("unclosed declaration", why);
            x.i = end + 2;
        }
        x.Space();
        if (!x.ElementAt(root)) return x.Fail(x.error, why);
        x.Space();
        if (x.i != x.s.size()) return x.Fail("content after the root element", why);
        return true;
    }

private:
    explicit Xml(const std::string& text) : s(text) {}
    // The offset is where reading stopped. For a bad entity that is the start of its text or
    // attribute value, since i moves on only after Entities succeeds.
    bool Fail(const std::string& what, std::string& why) {
        why = what + " at " + std::to_string(i);
        return false;
    }
    void Space() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool Name(std::string& out) {
        const std::size_t start = i;
        while (i < s.size() &&
               (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == ':' || s[i] == '_'))
            ++i;
        out = s.substr(start, i - start);
        return !out.empty();
    }
    // Appends to out, which lets an element's text build up around its children. Each entity
    // becomes a '?', so the result proves valid escaping but not which character was meant:
    // "a&lt;b" gives "a?b", with k jumping from 1 to the ';' at 4.
    bool Entities(const std::string& raw, std::string& out) {
        for (std::size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] == '<') return error = "'<' in text", false;
            if (raw[k] != '&') {
                out += raw[k];
                continue;
            }
            const auto semi = raw.find(';', k);
            // With no ';' ahead e stays empty and is refused below, so k never becomes npos.
            const std::string e = semi == std::string::npos ? "" : raw.substr(k, semi - k + 1);
            if (e != "&amp;" && e != "&lt;" && e != "&gt;" && e != "&quot;" && e != "&apos;")
                return error = "bad entity", false;
            out += '?';
            k = semi;
        }
        return true;
    }
    // Starts at the element's '<' and leaves i just past its end, calling itself for each child.
    // The first loop takes attributes, the second text and children. Every turn moves i forward or
    // returns, so truncated input ends in an error, not an endless loop.
    bool ElementAt(Element& e) {
        if (i >= s.size() || s[i] != '<') return error = "expected '<'", false;
        ++i;
        if (!Name(e.name)) return error = "expected a tag name", false;
        for (;;) {
            Space();
            if (s.compare(i, 2, "/>") == 0) {
                i += 2;
                return true;
            }
            if (i < s.size() && s[i] == '>') {
                ++i;
                break;
            }
            std::string attr;
            if (!Name(attr)) return error = "expected an attribute", false;
            if (e.attributes.count(attr)) return error = "attribute twice: " + attr, false;
            if (s.compare(i, 2, "=\"") != 0) return error = "attribute without a quoted value", false;
            i += 2;
            const auto end = s.find('"', i);
            if (end == std::string::npos) return error = "unclosed attribute", false;
            std::string value;
            if (!Entities(s.substr(i, end - i), value)) return false;
            e.attributes[attr] = value;
            i = end + 1;
        }
        for (;;) {
            const auto lt = s.find('<', i);
            if (lt == std::string::npos) return error = "unclosed <" + e.name + ">", false;
            if (!Entities(s.substr(i, lt - i), e.text)) return false;
            i = lt;
            if (s.compare(i, 2, "</") == 0) {
                i += 2;
                std::string closing;
                if (!Name(closing) || closing != e.name)
                    return error = "</" + closing + "> closes <" + e.name + ">", false;
                Space();
                if (i >= s.size() || s[i] != '>') return error = "unclosed end tag", false;
                ++i;
                return true;
            }
            // The reference to back() stays valid during the call, because deeper levels add only
            // to the child's own list.
            e.children.emplace_back();
            if (!ElementAt(e.children.back())) return false;
        }
    }

    // Refers to the caller's text without a copy. The reader lives only inside Parse, so even a
    // temporary string lasts long enough.
    const std::string& s;
    std::size_t i = 0;
    std::string error;
};

class SimulatorReportTest : public ::testing::Test {
protected:
    fs::path dir;
    std::ostringstream out, err;

    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("rollgold_report_" + std::to_string(::getpid()));
        // The folder is removed but not made again, so the run itself has to create it, parents
        // included.
        fs::remove_all(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        Log::SetQuiet(false);
    }
};

TEST_F(SimulatorReportTest, WritesTheSummaryTheTimelineAndAChartWithTheLevelMarkers) {
    SimulatorScene game;
    CommandLine cl;
    cl.simulate = 600;
    cl.report = (dir / "nested" / "report").string();  // made when missing
    ASSERT_EQ(Simulator::Run(cl, game.BuildList(), out, err, false), 0) << err.str();
    const fs::path report(cl.report);

    // summary.json is the last line of standard output.
    const json summary = json::parse(Slurp(report / "summary.json"));
    const std::vector<std::string> lines = Split(out.str(), '\n');
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(summary, json::parse(lines.back()));
    const auto& levels = summary["levelTimes"];
    ASSERT_GE(levels.size(), 1u) << "the run must buy a level for the markers";

    // timeline.csv: the header, then a row every 10 s from 0 to the end.
    const std::vector<std::string> rows = Split(Slurp(report / "timeline.csv"), '\n');
    ASSERT_GE(rows.size(), 2u);
    // The exact header fixes the column order that the loop below relies on by index, such as 0
    // for time and 2 for totalEarned.
    EXPECT_EQ(rows[0], "time,gold,totalEarned,goldPerMinute,level,unlockedLevel,shapes,balls,maxShapeLevel,offlinePerHour");
    EXPECT_EQ(rows.size(), 1u + 61u) << "rows at 0, 10, ..., 600 s";
    double previousTime = -1, previousEarned = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> cells = Split(rows[r], ',');
        ASSERT_EQ(cells.size(), 10u) << rows[r];
        std::vector<double> v;
        for (const std::string& c : cells) {
            // stod stops at the first character that can't belong to the number, so "12x" would
            // pass as 12; comparing used with the length catches it.
            std::size_t used = 0;
            v.push_back(std::stod(c, &used));
            EXPECT_EQ(used, c.size()) << c;
        }
        EXPECT_NEAR(v[0], 10.0 * static_cast<double>(r - 1), 0.05) << rows[r];
        EXPECT_GT(v[0], previousTime);
        EXPECT_GE(v[2], previousEarned) << "earnings only grow";
        EXPECT_GE(v[3], 0);
        EXPECT_GE(v[4], 1);
        previousTime = v[0];
        previousEarned = v[2];
    }
    const std::vector<std::string> last = Split(rows.back(), ',');
    EXPECT_DOUBLE_EQ(std::stod(last[2]), summary["totalEarned"].get<double>());
    EXPECT_DOUBLE_EQ(std::stod(last[1]), summary["gold"].get<double>());

    // gold.svg: well-formed, both lines, labelled axes with ticks, one marker a level bought.
    Element svg;
    std::string why;
    ASSERT_TRUE(Xml::Parse(Slurp(report / "gold.svg"), svg, why)) << why;
    EXPECT_EQ(svg.name, "svg");
    EXPECT_EQ(svg.attributes["xmlns"], "http://www.w3.org/2000/svg");
    std::map<std::string, const Element*> byId;
    for (const char* tag : {"g", "polyline"})
        for (const Element* e : svg.All(tag))
            if (e->attributes.count("id")) byId[e->attributes.at("id")] = e;
    for (const char* id : {"gold", "income"}) {
        // This must be an ASSERT: operator[] on a missing id would insert a null pointer, and the
        // next line would follow it.
        ASSERT_TRUE(byId.count(id)) << id;
        const std::vector<std::string> points = Split(byId[id]->attributes.at("points"), ' ');
        EXPECT_EQ(points.size(), 61u) << id;
    }
    std::vector<std::string> labels;
    for (const Element* t : svg.All("text")) labels.push_back(t->text);
    for (const char* label : {"game time (minutes)", "gold (balance)", "gold earned per minute"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    for (const char* axis : {"x-axis", "gold-axis", "income-axis"}) {
        ASSERT_TRUE(byId.count(axis)) << axis;
        EXPECT_GE(byId[axis]->All("text").size(), 4u) << axis << " tick labels";
    }
    std::vector<const Element*> markers;
    for (const Element* l : svg.All("line"))
        if (l->attributes.count("class") && l->attributes.at("class") == "level-marker") markers.push_back(l);
    ASSERT_EQ(markers.size(), levels.size());
    for (std::size_t k = 0; k < levels.size(); ++k) {
        // At the purchase time on the time axis: x = left + width * minutes / axis end (10 min).
        const double x = std::stod(markers[k]->attributes.at("x1"));
        // The plot starts at x = 100 and is 760 wide, so a level bought at 300 s belongs at 100 +
        // 760 * 300 / 600 = 480.
        EXPECT_NEAR(x, 100 + 760 * levels[k]["seconds"].get<double>() / 600, 0.1);
        EXPECT_NE(std::find(labels.begin(), labels.end(), "Level " + std::to_string(levels[k]["level"].get<int>())),
                  labels.end());
    }
}

TEST_F(SimulatorReportTest, TheChartReadsAnEmptyRunAndHugeAmounts) {
    Element svg;
    std::string why;
    // The title holds markup characters, so the parse fails if its '<' or '&' goes into the chart
    // unescaped.
    EXPECT_TRUE(Xml::Parse(ReportChart::Svg({}, {}, "nothing <yet> & \"none\""), svg, why)) << why;
    std::vector<SimulatorLedger::Row> rows;
    for (int i = 0; i <= 4000; ++i) {
        SimulatorLedger::Row r;
        r.time = i * 10.0;
        r.gold = 1e15 * i;
        r.goldPerMinute = 3e12;
        rows.push_back(r);
    }
    const std::string text = ReportChart::Svg(rows, {{2, 7200}, {3, 30000}}, "long");
    Element chart;
    ASSERT_TRUE(Xml::Parse(text, chart, why)) << why;
    EXPECT_NE(text.find("game time (hours)"), std::string::npos);
    std::vector<const Element*> lines = chart.All("polyline");
    ASSERT_EQ(lines.size(), 2u);
    const std::size_t points = Split(lines[0]->attributes.at("points"), ' ').size();
    // The two bounds work together: thinning must cut the 4001 rows down to the limit, give or
    // take one point, yet keep at least half of it.
    EXPECT_LE(points, ReportChart::kMaxPoints + 1) << "long runs are thinned";
    EXPECT_GE(points, ReportChart::kMaxPoints / 2);
}

TEST(ReportChart, TicksAndAmounts) {
    // The last tick normally reaches or passes the maximum: 37 gives steps of 10 up to 40, and
    // 1234 steps of 500 up to 1500. A maximum a hair above 30 still ends at 30, so rounding noise
    // adds no step. The vectors are compared exactly, hence 0.6000000000000001 for 3 * 0.2.
    const std::pair<double, std::vector<double>> ticks[] = {
        {0, {0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}},  // an empty axis still has a scale
        {1, {0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}},
        {10, {0, 2, 4, 6, 8, 10}},
        {30.0000016, {0, 10, 20, 30}},
        {37, {0, 10, 20, 30, 40}},
        {1234, {0, 500, 1000, 1500}},
    };
    for (const auto& [max, expected] : ticks)
        EXPECT_EQ(ReportChart::Ticks(max, max == 30.0000016 ? 3 : 5), expected) << max;

    // Suffixes scale by thousands without trailing zeros and keep the sign. 950 is too small for
    // one, and 4.5e17 is past T and falls back to an exponent.
    const std::pair<double, const char*> amounts[] = {
        {0, "0"},    {950, "950"},       {1500, "1.5K"},      {20e6, "20M"},
        {3e9, "3B"}, {1.25e12, "1.25T"}, {4.5e17, "4.5e+17"}, {-2000, "-2K"},
    };
    for (const auto& [value, text] : amounts) EXPECT_EQ(ReportChart::Amount(value), text) << value;
    // The '&' of a new entity must not be escaped again, or "&lt;" would end up as "&amp;lt;".
    EXPECT_EQ(ReportChart::Escape("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
}

}  // namespace
}  // namespace rg::test
