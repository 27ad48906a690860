#include "core/trust/ManifestTrust.h"

#include <optional>

#include "core/trust/KeyText.h"

namespace packwell {

bool SignedByAny(const TrustKeys& keys, std::string_view bytes, const platform::P256Signature& signature) {
    for (const auto& key : keys.keys)
        if (platform::VerifyP256(key, bytes, signature)) return true;
    return false;
}

TrustRefusal JudgeSignature(const TrustKeys& keys, std::string_view manifest, std::optional<std::string_view> signature) {
    if (!signature) return TrustRefusal::NoSignature;
    const auto parsed = ParseSignatureText(*signature);
    if (!parsed) return TrustRefusal::SignatureUnread;
    if (!SignedByAny(keys, manifest, *parsed)) return TrustRefusal::SignatureWrong;
    return TrustRefusal::None;
}

platform::Sha256Digest ManifestDigest(std::string_view bytes) {
    platform::Sha256 sha;
    sha.Update(bytes.data(), bytes.size());
    return sha.Final();
}

TrustVerdict JudgeSignedFields(const IniData& parsed, const platform::Sha256Digest& digest, std::int64_t highestSerial,
                               const std::optional<platform::Sha256Digest>& acceptedDigest, std::chrono::sys_seconds now) {
    TrustVerdict verdict{TrustRefusal::None, ReadSignedFields(parsed)};
    const SignedFields& fields = verdict.fields;
    if (!fields.serial) verdict.refusal = TrustRefusal::NoSerial;
    else if (*fields.serial < highestSerial) verdict.refusal = TrustRefusal::SerialRolledBack;
    // Without a kept digest (a file from before digests were kept) the first bytes at that serial
    // pass and are kept: nothing tells which ones were accepted, and refusing all would lock every
    // upgraded player out until the pack is signed again.
    else if (*fields.serial == highestSerial && acceptedDigest && *acceptedDigest != digest)
        verdict.refusal = TrustRefusal::SerialReused;
    else if (!fields.expires) verdict.refusal = TrustRefusal::NoExpiry;
    else if (*fields.expires <= now) verdict.refusal = TrustRefusal::Expired;
    return verdict;
}

TrustVerdict JudgeManifest(const TrustKeys& keys, const TrustInputs& in) {
    if (const TrustRefusal refusal = JudgeSignature(keys, in.manifest, in.signature); refusal != TrustRefusal::None)
        return {refusal, {}};
    std::optional<IniData> own;
    const IniData& ini = in.parsed ? *in.parsed : own.emplace(IniData::Parse(std::string(in.manifest)));
    return JudgeSignedFields(ini, ManifestDigest(in.manifest), in.highestSerial, in.acceptedDigest, in.now);
}

std::string RefusalText(TrustRefusal refusal) {
    switch (refusal) {
        case TrustRefusal::None: return {};
        case TrustRefusal::NoSignature:
            return "Конфиг сервера не подписан (нет файла Update.sig): ничего не проверено и не загружено. "
                   "Сообщите администратору сервера.";
        case TrustRefusal::SignatureUnread:
            return "Подпись конфига сервера повреждена (Update.sig не читается): ничего не проверено и не загружено. "
                   "Сообщите администратору сервера.";
        case TrustRefusal::SignatureWrong:
            return "Подпись конфига сервера не сходится: файл изменён не администратором сервера или подписан "
                   "чужим ключом. Ничего не проверено и не загружено. Сообщите администратору сервера.";
        case TrustRefusal::NoSerial:
            return "В подписанном конфиге сервера нет номера (serial): ничего не проверено и не загружено. "
                   "Сообщите администратору сервера.";
        case TrustRefusal::SerialRolledBack:
            return "Сервер отдал более старый конфиг, чем уже принятый ранее: ничего не проверено и не загружено. "
                   "Сообщите администратору сервера.";
        case TrustRefusal::SerialReused:
            return "Сервер отдал другой конфиг с тем же номером (serial), что и уже принятый ранее: ничего не проверено "
                   "и не загружено. Сообщите администратору сервера.";
        case TrustRefusal::NoExpiry:
            return "В подписанном конфиге сервера нет срока действия (expires): ничего не проверено и не загружено. "
                   "Сообщите администратору сервера.";
        case TrustRefusal::Expired:
            return "Срок действия конфига сервера истёк: ничего не проверено и не загружено. Проверьте дату и время "
                   "на компьютере; если они верны, сообщите администратору сервера.";
    }
    return {};
}

}  // namespace packwell
