/*
 * Checks an address and passes it to one process-wide opener callback, or to a recording list when
 * the callback is empty. Open runs the check first, so neither the callback nor the list gets a
 * refused address. SetOpener and Reset change the shared callback, and Reset also clears the list.
 */
#include "platform/core/UrlOpener.h"

#include <cctype>
#include <utility>

#include "platform/core/Log.h"

namespace rg {

namespace {

// "HTTPS://" counts as well: schemes are case-insensitive.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    // Only s is lowered, so the prefix must be given in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The address as it may go into a log line: control characters shown as '?', long ones cut.
std::string Printable(const std::string& url) {
    constexpr std::size_t kMax = 200;
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (url.size() > kMax) out += "...";
    return out;
}

}  // namespace

UrlOpener::Opener& UrlOpener::Installed() {
    static Opener installed;
    return installed;
}

std::vector<std::string>& UrlOpener::Recorded() {
    static std::vector<std::string> recorded;
    return recorded;
}

bool UrlOpener::IsWebAddress(const std::string& url) {
    std::size_t hostStart = 0;
    if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    for (const char ch : url) {
        // Without the cast, bytes above 0x7f would be negative where char is signed and would be
        // refused as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string host =
        url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // A user part ("name@") is no host; what follows it must be one.
    const std::size_t at = host.rfind('@');
    const std::string name = at == std::string::npos ? host : host.substr(at + 1);
    // A bare port such as ":80" has no host name in front of it.
    return !name.empty() && name[0] != ':';
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("UrlOpener: refused to open \"" + Printable(url) + "\": only http and https addresses are opened.");
        return false;
    }
    // An empty std::function tests false, which selects the recording path below.
    if (Opener& opener = Installed()) {
        if (opener(url)) return true;
        Log::Error("UrlOpener: the system could not open \"" + Printable(url) + "\".");
        return false;
    }
    Recorded().push_back(url);
    Log::Info("UrlOpener: open " + url);
    return true;
}

void UrlOpener::SetOpener(Opener opener) {
    Installed() = std::move(opener);
}

const std::vector<std::string>& UrlOpener::opened() {
    return Recorded();
}

void UrlOpener::Reset() {
    Installed() = nullptr;
    Recorded().clear();
}

}  // namespace rg
