/*
 * Turns a single random generator into edits of an input. Bytes copies the input and applies
 * ChangeOnce one to four times, each change working on the result of the one before. Every draw
 * goes through Below, so the outcome depends on the seed and on the order of calls: an extra draw
 * anywhere shifts all later changes.
 */
#include "fuzz/Mutator.h"

#include <cctype>

namespace rg::fuzz {

namespace {

// Caps the chunk taken by the copy and splice cases, so one call of Bytes adds at most 4 * 4096 =
// 16384 bytes.
constexpr std::size_t kMaxGrowth = 4096;  // bytes a change may add

const char* const kEdgeNumbers[] = {"0",
                                    "-1",
                                    "1",
                                    "2147483647",
                                    "-2147483648",
                                    "2147483648",
                                    "4294967296",
                                    "9223372036854775807",
                                    "1e999",
                                    "-1e999",
                                    "1e308",
                                    "-1e308",
                                    "1.7976931348623157e308",
                                    "5e-324",
                                    "NaN",
                                    "inf",
                                    "0.5",
                                    "99",
                                    "1e15",
                                    "100000",
                                    "-0"};

// A list of single characters has no terminating zero, so sizeof gives the exact number of
// choices.
const char kEdgeBytes[] = {'\0', '\xff', '\x7f', '\x80', '"', '\\', '{', '}', '[', ']', ',', ':', '\n', ' '};

}  // namespace

// When n is 0 nothing is drawn, and the generator stays where it was.
std::size_t Mutator::Below(std::size_t n) {
    return n == 0 ? 0 : static_cast<std::size_t>(_random() % n);
}

std::string Mutator::EdgeNumber() {
    return kEdgeNumbers[Below(std::size(kEdgeNumbers))];
}

std::string Mutator::Bytes(const std::string& input, const std::vector<std::string>& others) {
    std::string s = input;
    const std::size_t changes = 1 + Below(4);
    for (std::size_t i = 0; i < changes; ++i) ChangeOnce(s, others);
    return s;
}

void Mutator::ChangeOnce(std::string& s, const std::vector<std::string>& others) {
    // May equal the size, so that insertions can also append; it is drawn even for the cases that
    // do not use it.
    const std::size_t at = Below(s.size() + 1);
    // Draws 6 and 7 both reach the default case, which makes an edge number twice as likely as any
    // other change.
    switch (Below(8)) {
        case 0:  // flip a bit
            if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
            break;
        case 1:  // an edge byte
            if (!s.empty()) s[Below(s.size())] = kEdgeBytes[Below(sizeof kEdgeBytes)];
            break;
        case 2:  // insert random bytes
            // The iterator is taken afresh for each byte, since an insertion can invalidate it.
            for (std::size_t n = 1 + Below(8); n > 0; --n) s.insert(s.begin() + at, static_cast<char>(Below(256)));
            break;
        case 3:  // remove a chunk
            // A count past the end is cut short, and erasing at the very end removes nothing.
            s.erase(at, 1 + Below(64));
            break;
        case 4: {  // copy a chunk elsewhere (duplicated entries, repeated keys)
            if (s.empty()) break;
            const std::size_t from = Below(s.size());
            // The length stays within what is left: with 10 bytes and from at 8, it is 1 or 2.
            const std::string chunk = s.substr(from, 1 + Below(std::min<std::size_t>(kMaxGrowth, s.size() - from)));
            s.insert(Below(s.size() + 1), chunk);
            break;
        }
        case 5: {  // splice a piece of another input
            if (others.empty()) break;
            const std::string& other = others[Below(others.size())];
            if (other.empty()) break;
            const std::size_t from = Below(other.size());
            s.insert(at, other.substr(from, 1 + Below(std::min<std::size_t>(kMaxGrowth, other.size() - from))));
            break;
        }
        default: {  // replace the number at or after a place by an edge number
            std::size_t begin = at;
            while (begin < s.size() && !std::isdigit(static_cast<unsigned char>(s[begin]))) ++begin;
            if (begin >= s.size()) break;
            std::size_t end = begin;
            while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' ||
                                      s[end] == 'e' || s[end] == '-'))
                ++end;
            // Takes the sign along, so that -250 is replaced whole; otherwise putting in -1 would
            // leave --1.
            if (begin > 0 && s[begin - 1] == '-') --begin;
            s.replace(begin, end - begin, EdgeNumber());
            break;
        }
    }
}

}  // namespace rg::fuzz
