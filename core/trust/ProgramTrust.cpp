#include "core/trust/ProgramTrust.h"

namespace packwell {

ProgramTrust TrustFor(const TrustKeys* keys, const std::optional<ProgramDigests>& programs, SignedProgram program) {
    if (!keys || !keys->required) return {};
    return {true, programs ? programs->Of(program) : std::nullopt};
}

std::string ProgramRefusedLine(const std::string& fileName, bool noDigest) {
    if (noDigest)
        return " ! " + fileName + " не запущен: подписанный конфиг сервера не называет его контрольную сумму. "
                                  "Нажмите «Проверить совместимость» и попробуйте снова.";
    return " ! " + fileName + " не запущен: загруженный файл не совпадает с подписанным конфигом сервера. "
                              "Сообщите администратору сервера.";
}

}  // namespace packwell
