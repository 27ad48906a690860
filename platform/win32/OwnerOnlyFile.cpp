#include "platform/OwnerOnlyFile.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/LongPath.h"
#include "platform/win32/SystemError.h"

namespace platform {
namespace {

// The current user's SID, from the process token.
std::vector<BYTE> CurrentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    const OwnedHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) return {};
    return user;
}

}  // namespace

OwnerOnlyWrite WriteOwnerOnlyFile(const std::filesystem::path& path, std::string_view content) {
    // One entry, the user's, and nothing inherited from the folder: other users read nothing.
    const std::vector<BYTE> user = CurrentUser();
    if (user.empty()) return OwnerOnlyWrite::Failed;
    PSID sid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    std::vector<BYTE> acl(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
    auto* list = reinterpret_cast<PACL>(acl.data());
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeAcl(list, static_cast<DWORD>(acl.size()), ACL_REVISION) ||
        !AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, sid) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return OwnerOnlyWrite::Failed;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};

    const std::wstring name = LongPath(path);
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS ? OwnerOnlyWrite::Exists
                                                                                             : OwnerOnlyWrite::Failed;
    bool written = true;
    while (written && !content.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
        DWORD wrote = 0;
        written = WriteFile(h, content.data(), chunk, &wrote, nullptr) != 0;
        content.remove_prefix(wrote);
    }
    written = written && FlushFileBuffers(h);
    CloseHandle(h);
    if (written) return OwnerOnlyWrite::Written;
    DeleteFileW(name.c_str());
    return OwnerOnlyWrite::Failed;
}

}  // namespace platform
