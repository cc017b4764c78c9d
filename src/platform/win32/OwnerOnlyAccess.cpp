/*
 * Builds the owner-only security descriptor declared in the header. The constructor reads the
 * process token's user SID into sid_, sizes acl_ for one allowed entry, points descriptor_ at that
 * list and points attributes_ at descriptor_. The object owns all three buffers, so the pointers
 * it hands out hold only while it lives. If any step fails, valid_ stays false and attributes()
 * returns null.
 */
#include "platform/win32/OwnerOnlyAccess.h"

namespace platform {
namespace {

std::vector<unsigned char> currentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    // This first call passes no buffer and only reports the size needed. A size of 0 means even
    // that failed.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> info(size);
    bool ok = size > 0 && GetTokenInformation(token, TokenUser, info.data(), size, &size);
    CloseHandle(token);
    if (!ok) return {};
    PSID sid = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
    std::vector<unsigned char> copy(GetLengthSid(sid));
    if (!CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid)) return {};
    return copy;
}

}  // namespace

OwnerOnlyAccess::OwnerOnlyAccess() : sid_(currentUserSid()) {
    if (sid_.empty()) return;
    PSID sid = sid_.data();
    // One ACL header plus one ACE sized with the full SID, which leaves a few spare bytes over the
    // exact need.
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
    PACL acl = reinterpret_cast<PACL>(acl_.data());
    valid_ = InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
             AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, GENERIC_ALL, sid) &&
             InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
             SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) &&
             SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    attributes_ = SECURITY_ATTRIBUTES{sizeof attributes_, &descriptor_, FALSE};
}

}  // namespace platform
