/*
 * Makes files and temporary folders that only the current user can open. OwnerOnlySecurity builds
 * a descriptor with one allow entry for the user's SID from the process token, inheritance from
 * above cut off; both functions pass it to the create call, so the name never exists without it.
 * The file write refuses a taken name and removes its file when writing fails; the folder takes a
 * random name, drawn again when taken.
 */
#include "platform/OwnerOnlyFile.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/LongPath.h"
#include "platform/win32/SystemError.h"

namespace platform {
namespace {

// The current user's SID, from the process token.
std::vector<BYTE> CurrentUser() {
    HANDLE token = nullptr;
    // With no token the SID is empty, which leaves OwnerOnlySecurity without attributes.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    const OwnedHandle owned(token);
    DWORD size = 0;
    // The first call only learns the size and fails by design; size 0 means it failed outright.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) return {};
    return user;
}

// One entry, the user's, and nothing inherited from the folder above: other users read nothing.
// What is made inside a folder made with it takes the same entry.
class OwnerOnlySecurity {
public:
    // inherit is 0 for a file; a folder passes object and container inheritance so what is made
    // inside gets the same entry.
    explicit OwnerOnlySecurity(DWORD inherit) : user_(CurrentUser()) {
        if (user_.empty()) return;
        // The SID points into user_, which therefore lives as long as the descriptor.
        PSID sid = reinterpret_cast<const TOKEN_USER*>(user_.data())->User.Sid;
        acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
        auto* list = reinterpret_cast<PACL>(acl_.data());
        // SE_DACL_PROTECTED keeps entries of the folder above from being inherited.
        ok_ = InitializeAcl(list, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
              AddAccessAllowedAceEx(list, ACL_REVISION, inherit, FILE_ALL_ACCESS, sid) &&
              InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
              SetSecurityDescriptorDacl(&descriptor_, TRUE, list, FALSE) &&
              SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
    // descriptor_ points into acl_ and attributes_ into descriptor_: a copy would point into the
    // original.
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

    // None when the user's entry could not be made.
    SECURITY_ATTRIBUTES* Attributes() { return ok_ ? &attributes_ : nullptr; }

private:
    std::vector<BYTE> user_;
    std::vector<BYTE> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    // FALSE: the handle made with these attributes is not inherited by child processes.
    SECURITY_ATTRIBUTES attributes_{sizeof attributes_, &descriptor_, FALSE};
    bool ok_ = false;
};

}  // namespace

OwnerOnlyWrite WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view content) {
    OwnerOnlySecurity security(0);
    if (!security.Attributes()) return OwnerOnlyWrite::Failed;

    const std::wstring name = LongPath(path);
    // CREATE_NEW fails on any existing name, and share mode 0 keeps others out while writing.
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, security.Attributes(), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS ? OwnerOnlyWrite::Exists
                                                                                             : OwnerOnlyWrite::Failed;
    bool written = true;
    while (written && !content.empty()) {
        // WriteFile takes a DWORD count, so at most 1 GiB goes per call: 3 GiB of content takes
        // three writes.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
        DWORD wrote = 0;
        written = WriteFile(h, content.data(), chunk, &wrote, nullptr) != 0;
        content.remove_prefix(wrote);
    }
    // Written only once the data has reached the disk.
    written = written && FlushFileBuffers(h);
    CloseHandle(h);
    if (written) return OwnerOnlyWrite::Written;
    // A failed write leaves no partial file under the name.
    DeleteFileW(name.c_str());
    return OwnerOnlyWrite::Failed;
}

std::filesystem::path MakeOwnerOnlyTempFolder(std::string_view prefix) {
    OwnerOnlySecurity security(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    if (!security.Attributes()) ThrowLastError("cannot describe a folder of the user's own");
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    // CreateDirectoryW makes a new folder or fails on any name taken, a link included; a name
    // taken by chance or by another user is drawn again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // 12 random bytes give 24 hex characters after the prefix.
        unsigned char random[12];
        if (BCryptGenRandom(nullptr, random, sizeof random, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0)
            ThrowLastError("the system gave no random name");
        std::string name(prefix);
        for (const unsigned char byte : random) {
            name += "0123456789abcdef"[byte >> 4];
            name += "0123456789abcdef"[byte & 15];
        }
        const std::filesystem::path path = temp / name;
        if (CreateDirectoryW(LongPath(path).c_str(), security.Attributes())) return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            ThrowLastError("cannot make a temporary folder");
    }
    // Sixteen names in a row were taken: reported as a name that already exists.
    ThrowLastError("cannot make a temporary folder", ERROR_ALREADY_EXISTS);
}

}  // namespace platform
