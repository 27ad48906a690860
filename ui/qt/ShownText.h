#pragma once
// The program's texts break lines with CR LF, as the Windows window shows them; Qt wants LF alone.
#include <QString>
#include <string_view>

namespace packwell::ui {

inline QString ShownText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace packwell::ui
