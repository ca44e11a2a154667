#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rg {

// Opens a web address in the device's store application or browser.
//
// Only http and https addresses are accepted; anything else is refused with a log line and
// never reaches the opener. The opener is pluggable: until one is set, the default records
// each address it is given (see opened()) and logs it, which serves headless runs and tests.
// The window plugs in the system's own opener.
class UrlOpener {
public:
    // Hands the address to the system. Returns true when it was accepted and opened.
    using Opener = std::function<bool(const std::string& url)>;

    // Checks the address and opens it. False when it is refused or the opener failed.
    static bool Open(const std::string& url);
    // An http or https address with a host and no spaces or control characters.
    static bool IsWebAddress(const std::string& url);

    // Installs an opener; an empty one returns to the recording default.
    static void SetOpener(Opener opener);
    // The addresses that the default opener was given, oldest first.
    static const std::vector<std::string>& opened();
    // Back to the recording default with nothing recorded.
    static void Reset();

private:
    static Opener& Installed();
    static std::vector<std::string>& Recorded();
};

}  // namespace rg
