/*
 * Parses the command line in one pass. Each argument is split at "=" when it is a "--" option,
 * matched by name, and checked for repeats. The first error returns a Fail result carrying a
 * message for standard error. Options that only a synchronisation uses are remembered and checked
 * against `--check-only` after the loop, so their order on the line does not matter. HelpText
 * builds the usage text with the default server put in.
 */
#include "tools/packwell-sync/Options.h"

#include <system_error>

#include "platform/Utf8Path.h"
#include "tools/packwell-sync/ServerAddress.h"

namespace fs = std::filesystem;

namespace packwell::cli {
namespace {

// Only `kind` and `error` are set; the options stay at their defaults.
ParsedArguments Fail(std::string error) {
    ParsedArguments r;
    r.kind = ParsedArguments::Kind::Error;
    r.error = std::move(error);
    return r;
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
    ParsedArguments parsed;
    bool modeGiven = false;
    // Only the first such option is kept, so the error message names it.
    std::string syncOnlyOption;  // the first option that only a synchronisation uses

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            if (const auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        // The value of an option that takes one: after "=", or the next argument.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            // Advancing `i` consumes the next argument, so the loop skips it. "--server --clean"
            // therefore takes "--clean" as the address text and hands it to NormaliseServerAddress
            // like any other text.
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };

        // Help returns at once, so "--help -x" shows help, but "-x --help" has already failed on
        // "-x".
        if (name == "-h" || name == "--help") {
            parsed.kind = ParsedArguments::Kind::Help;
            return parsed;
        }
        // A flag given with "=value" matches none of these branches and is reported as unknown,
        // with the argument shown as typed.
        if (name == "--check-only" && !inlineValue) {
            if (modeGiven) return Fail("режим работы указан дважды");
            modeGiven = true;
            parsed.options.mode = RunMode::CheckOnly;
        } else if ((name == "--turbo" || name == "--no-turbo") && !inlineValue) {
            // One optional holds both flags, so any second turbo flag fails, whichever one it is.
            if (parsed.options.turbo) return Fail("--turbo и --no-turbo указаны вместе или дважды");
            parsed.options.turbo = name == "--turbo";
            if (syncOnlyOption.empty()) syncOnlyOption = name;
        } else if (name == "--clean" && !inlineValue) {
            if (parsed.options.clean) return Fail("--clean указан дважды");
            parsed.options.clean = true;
            if (syncOnlyOption.empty()) syncOnlyOption = name;
        } else if (name == "--server") {
            if (parsed.options.server) return Fail("--server указан дважды");
            const auto text = value();
            if (!text) return Fail("после --server нужен адрес сервера");
            const auto address = NormaliseServerAddress(*text);
            if (!address) return Fail("неверный адрес сервера: «" + *text + "» (нужен адрес http:// или https://)");
            parsed.options.server = *address;
        } else if (name == "--game-dir") {
            if (parsed.options.gameDir) return Fail("--game-dir указан дважды");
            const auto text = value();
            if (!text || text->empty()) return Fail("после --game-dir нужна папка игры");
            std::error_code ec;
            // A relative path is made absolute against the current directory; `lexically_normal`
            // then drops "." and ".." parts without touching the disk.
            fs::path dir = fs::absolute(PathFromUtf8(*text), ec);
            if (ec) return Fail("не удаётся понять путь «" + *text + "»: " + ec.message());
            parsed.options.gameDir = dir.lexically_normal();
        } else {
            return Fail("неизвестный параметр: " + args[i]);
        }
    }
    // Checked after the loop, so "--clean --check-only" and "--check-only --clean" both fail.
    if (parsed.options.mode == RunMode::CheckOnly && !syncOnlyOption.empty())
        return Fail(syncOnlyOption + " не сочетается с --check-only: проверка ничего не загружает и не удаляет");
    parsed.kind = ParsedArguments::Kind::Run;
    return parsed;
}

// The Windows line about the console code page is compiled in only under _WIN32.
std::string HelpText(const std::string& defaultServer) {
    return "Использование: packwell-sync [--check-only | --turbo | --no-turbo] [--clean]\n"
           "                     [--server URL] [--game-dir ПАПКА]\n"
           "\n"
           "Сверяет папку игры с манифестом сервера, как кнопка «Проверить совместимость»,\n"
           "затем загружает недостающие моды, как «Запуск синхронизации», и выводит те же\n"
           "строки статуса. Себя программа не обновляет.\n"
#ifdef _WIN32
           "Вывод в файл или канал — в кодировке консоли (chcp), без консоли — UTF-8.\n"
#endif
           "\n"
           "  --check-only      только проверка, как кнопка: ничего не загружает и не удаляет\n"
           "                    моды из списка сервера, но, как и проверка в окне, удаляет\n"
           "                    повреждённые файлы модов и брошенные части загрузок\n"
           "                    и переносит копии модов из mods в папку версии\n"
           "  --turbo           пять загрузок одновременно\n"
           "  --no-turbo        загрузка по одному файлу (по умолчанию как сохранено в окне:\n"
           "                    настройка «Турбо»)\n"
           "  --clean           удалить файлы, которые сервер отметил лишними, кроме файлов\n"
           "                    из белого списка; без него они только перечисляются\n"
           "  --server URL      адрес папки сервера (по умолчанию " + defaultServer + ")\n"
           "  --game-dir ПАПКА  папка игры (по умолчанию как в окне программы: Settings.ini,\n"
           "                    файл TLauncher, затем папка .minecraft)\n"
           "  -h, --help        эта справка\n"
           "\n"
           "Коды выхода:\n"
           "  синхронизация: 0 — все моды на месте; 1 — какой-то мод не загружен, пропущен\n"
           "                 или занят игрой; 2 — синхронизация не начата (см. ниже)\n"
           "  --check-only:  0 — всё на месте; 1 — не всё на месте или есть что удалить;\n"
           "                 2 — проверить не удалось (см. ниже)\n"
           "  --help:        0; неверные параметры: 2\n"
           "  2 — неверная папка, нет связи, конфиг не загружен или не подписан ключом\n"
           "      этой сборки, папка уже занята другой копией Packwell.\n";
}

}  // namespace packwell::cli
