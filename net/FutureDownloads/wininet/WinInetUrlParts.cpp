/*
 * Splits a URL into scheme, host, path, query and fragment with WinINet's InternetCrackUrlW. It
 * works on the wide form of the text and narrows each part back. Empty text, text the call
 * rejects, or a URL without a scheme gives nullopt.
 */
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cwctype>

#include "net/FutureDownloads/UrlParts.h"
#include "platform/win32/WideText.h"

namespace FutureDownloads {

std::optional<UrlParts> SplitUrl(const std::string& url) {
    const std::wstring wide = platform::Widen(url);
    URL_COMPONENTSW c{};
    c.dwStructSize = sizeof c;
    // Non-zero lengths with null pointers make InternetCrackUrlW point each part into `wide`
    // instead of copying it, so each part is read as a pointer and a length.
    c.dwSchemeLength = c.dwHostNameLength = c.dwUrlPathLength = c.dwExtraInfoLength = 1;
    if (wide.empty() || !InternetCrackUrlW(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &c)) return std::nullopt;
    if (!c.lpszScheme || c.dwSchemeLength == 0) return std::nullopt;
    std::wstring scheme(c.lpszScheme, c.dwSchemeLength);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](wchar_t ch) { return std::towlower(ch); });
    UrlParts parts;
    parts.scheme = platform::Narrow(scheme);
    if (c.lpszHostName) parts.host = platform::Narrow({c.lpszHostName, c.dwHostNameLength});
    // An IPv6 host such as "::1" gets its brackets back as "[::1]", so a later host:port join
    // stays readable; a host already bracketed is left alone.
    if (parts.host.find(':') != std::string::npos && parts.host.front() != '[') parts.host = "[" + parts.host + "]";
    parts.path = c.lpszUrlPath && c.dwUrlPathLength ? platform::Narrow({c.lpszUrlPath, c.dwUrlPathLength}) : "/";
    // WinINet hands query and fragment over as one piece: "?query#fragment".
    const std::string extra = c.lpszExtraInfo ? platform::Narrow({c.lpszExtraInfo, c.dwExtraInfoLength}) : "";
    // For "?a=1#top": beforeHash is "?a=1", so the query is "a=1" and the fragment "top"; with no
    // '#', substr takes the whole text.
    const std::size_t hash = extra.find('#');
    const std::string beforeHash = extra.substr(0, hash);
    if (!beforeHash.empty() && beforeHash.front() == '?') parts.query = beforeHash.substr(1);
    if (hash != std::string::npos) parts.fragment = extra.substr(hash + 1);
    return parts;
}

}  // namespace FutureDownloads
